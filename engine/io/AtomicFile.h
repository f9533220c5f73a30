#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// Crash-safe replacement of whole files. A write goes to a new temporary sibling
// ("<name>.tmp-<pid>-<n>", created exclusively), is written in full, synced and closed, and is
// then renamed over the file; the folder is synced last. Killing the process at any moment
// leaves either the old or the new file, never a mix.
class AtomicFile {
public:
    enum class Step { Open, Write, Sync, Close, Backup, Rename, SyncFolder };
    // Test seam: returning true makes that step fail as if its system call had failed (EIO).
    using FaultHook = std::function<bool(Step)>;

    // Replaces path with data; false leaves path and backupPath as they were. Only a regular
    // file (or a symbolic link to one, which is replaced) is replaced: a device, FIFO, socket or
    // folder in path's place is refused, with the reason "refused: it is ...". With a backup
    // path, the file being replaced becomes the backup once the new one is in place. A failure
    // is logged, or, when error is given, described there for the caller to report.
    static bool write(const std::string& path, const void* data, size_t size, const std::string& backupPath = {},
                      std::string* error = nullptr);
    // Removes the temporaries of path that an interrupted write left; returns how many.
    static int removeStaleTemporaries(const std::string& path);

    static void setFaultHook(FaultHook hook);
    // Test seam: told of every system call a write makes once it has succeeded (the temporary
    // opened, each chunk written, synced, closed; the old version linked; the rename; the
    // folder synced), with the name it acted on.
    using StepRecorder = std::function<void(Step, const std::string& target)>;
    static void setStepRecorder(StepRecorder recorder);
    // Test seam: caps every write call at this many bytes to exercise short writes; 0 = no cap.
    static void setMaxWriteChunk(size_t bytes);

    [[nodiscard]] static const char* stepName(Step step);
};

}  // namespace engine
