#pragma once

#include <string>

namespace platform {

// An exclusive lock on a data folder ("fowlnet.lock" inside it), held for the life of the
// process, so that two copies of the game never write one record over the other. The kernel
// drops the lock when the process ends, however it ends.
class DataFolderLock {
public:
    enum class Result { Locked, HeldByAnother, Unavailable, Refused };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on folder (ending in '/' or not), always on a plain file of the game's own:
    // something else in its place (a folder, a symbolic link, a device, a FIFO, a file with a
    // second name) is Refused, with the reason, and left alone, since a lock on it would not
    // keep a second copy out. Unavailable (a folder that cannot be made or written, reason
    // says why) does not stop the game: saves will report their own failure.
    Result acquire(const std::string& folder, std::string* reason = nullptr);
    void release();

    static constexpr const char* FILE_NAME = "fowlnet.lock";

private:
    int fd = -1;
};

}  // namespace platform
