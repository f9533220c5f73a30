#include "engine/io/AtomicFile.h"

#include "engine/io/IoLog.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

std::mutex hookMutex;
AtomicFile::FaultHook faultHook;
std::atomic<size_t> maxWriteChunk{0};
std::atomic<unsigned> temporaryCounter{0};
// Where the write in progress reports its failure instead of the log (one write per thread).
thread_local std::string* failureOut = nullptr;
AtomicFile::StepRecorder stepRecorder;

// Each system call that makes a write durable goes through one of these, which tell the test
// seam what was done to which name, in the real order.
void performed(AtomicFile::Step step, const std::string& target) {
    std::lock_guard lock(hookMutex);
    if (stepRecorder) stepRecorder(step, target);
}

int openNew(const std::string& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) performed(AtomicFile::Step::Open, name);
    return fd;
}

ssize_t writeSome(int fd, const void* data, size_t size, const std::string& name) {
    const ssize_t written = ::write(fd, data, size);
    if (written > 0) performed(AtomicFile::Step::Write, name);
    return written;
}

bool syncFile(int fd, const std::string& name) {
    if (::fsync(fd) != 0) return false;
    performed(AtomicFile::Step::Sync, name);
    return true;
}

bool closeFile(int fd, const std::string& name) {
    const bool ok = ::close(fd) == 0;
    performed(AtomicFile::Step::Close, name);
    return ok;
}

bool linkName(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    performed(AtomicFile::Step::Backup, to);
    return true;
}

bool renameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    performed(AtomicFile::Step::Rename, to);
    return true;
}

// True when the test seam asks this step to fail; errno is then set like a failed call.
bool injected(AtomicFile::Step step) {
    std::lock_guard lock(hookMutex);
    if (faultHook && faultHook(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryName(const std::string& path, const char* kind) {
    return path + ".tmp-" + kind + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter.fetch_add(1));
}

bool fail(const std::string& path, AtomicFile::Step step) {
    const int error = errno;
    const std::string reason = std::string(AtomicFile::stepName(step)) + " failed: " + std::strerror(error);
    if (failureOut != nullptr) {
        if (failureOut->empty()) *failureOut = reason;
    } else {
        ioLog("write " + path + ": " + reason);
    }
    errno = error;
    return false;
}

// Why path may not be replaced ("" when it may): only a regular file, a symbolic link to one or
// nothing at all is; a device, a FIFO, a socket or a folder in its place is left alone.
std::string refusal(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "";
    if (S_ISREG(info.st_mode)) return "";
    const bool link = S_ISLNK(info.st_mode);
    if (link && ::stat(path.c_str(), &info) != 0) return "it is a symbolic link to nothing";
    if (S_ISREG(info.st_mode)) return "";
    const char* kind = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                       : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                        : "something else";
    return std::string("it is ") + (link ? "a symbolic link to " : "") + kind + ", not a regular file";
}

bool refuse(const std::string& path, const std::string& why) {
    if (failureOut != nullptr) {
        if (failureOut->empty()) *failureOut = "refused: " + why;
    } else {
        ioLog("write " + path + ": refused: " + why);
    }
    errno = EEXIST;
    return false;
}

// Creates a new file under a fresh temporary name next to path; -1 with errno on failure.
int createTemporary(const std::string& path, const char* kind, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = temporaryName(path, kind);
        if (injected(AtomicFile::Step::Open)) {
            return -1;
        }
        const int fd = openNew(name);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool writeAll(int fd, const void* data, size_t size, const std::string& name) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        size_t chunk = size - done;
        const size_t cap = maxWriteChunk.load();
        if (cap != 0 && chunk > cap) {
            chunk = cap;
        }
        if (injected(AtomicFile::Step::Write)) {
            return false;
        }
        const ssize_t written = writeSome(fd, bytes + done, chunk, name);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes, syncs and closes a fresh temporary holding data; false (temporary removed) on failure.
bool writeTemporary(const std::string& path, const char* kind, const void* data, size_t size, std::string& name) {
    const int fd = createTemporary(path, kind, name);
    if (fd < 0) {
        return fail(path, AtomicFile::Step::Open);
    }
    AtomicFile::Step failed = AtomicFile::Step::Write;
    bool ok = writeAll(fd, data, size, name);
    if (ok) {
        failed = AtomicFile::Step::Sync;
        ok = !injected(failed) && syncFile(fd, name);
    }
    const int savedErrno = errno;
    // Closed in every case; a failing close can mean lost data (e.g. on network file systems).
    const bool closed = closeFile(fd, name);
    const bool closeFailed = !closed || injected(AtomicFile::Step::Close);
    if (ok && closeFailed) {
        ok = false;
        failed = AtomicFile::Step::Close;
    } else {
        errno = savedErrno;
    }
    if (!ok) {
        fail(path, failed);
        ::unlink(name.c_str());
    }
    return ok;
}

bool readAll(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

// A second name for the current file (its old content), made before the rename so the old
// version survives as the backup or to undo the rename. Where hard links are not supported it
// falls back to a copy when asked to (a backup must exist), else leaves oldName empty.
bool keepOldVersion(const std::string& path, std::string& oldName, bool copyIfNoLinks) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (injected(AtomicFile::Step::Backup)) {
            return false;
        }
        oldName = temporaryName(path, "old-");
        if (linkName(path, oldName)) {
            return true;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP && errno != ENOSYS) {
            return false;
        }
        if (!copyIfNoLinks) {
            oldName.clear();
            return true;
        }
        std::string content;
        if (!readAll(path, content)) {
            return false;
        }
        return writeTemporary(path, "old-", content.data(), content.size(), oldName);
    }
    errno = EEXIST;
    return false;
}

// Makes the renames in folder durable. File systems that cannot sync a folder say EINVAL;
// there is nothing more to do on them, so that counts as done.
bool syncFolder(const std::string& folder) {
    if (injected(AtomicFile::Step::SyncFolder)) {
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (ok) performed(AtomicFile::Step::SyncFolder, folder);
#ifdef __EMSCRIPTEN__
    // In the browser the files live in memory; the page copies them to its IndexedDB store.
    if (ok) {
        EM_ASM({
            if (Module.fowlnetPersist) Module.fowlnetPersist();
        });
    }
#endif
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

}  // namespace

bool AtomicFile::write(const std::string& path, const void* data, size_t size, const std::string& backupPath,
                       std::string* error) {
    struct Report {
        explicit Report(std::string* out) {
            if (out != nullptr) out->clear();
            failureOut = out;
        }
        ~Report() { failureOut = nullptr; }
    } report(error);
    if (path.empty() || path.back() == '/') {
        errno = EISDIR;
        return fail(path, Step::Open);
    }
    if (const std::string why = refusal(path); !why.empty()) {
        return refuse(path, why);
    }
    std::string temporary;
    if (!writeTemporary(path, "", data, size, temporary)) {
        return false;
    }

    // Checked again: something else may have taken the name while the temporary was written.
    if (const std::string why = refusal(path); !why.empty()) {
        ::unlink(temporary.c_str());
        return refuse(path, why);
    }
    std::string oldVersion;
    struct stat info {};
    const bool existed = ::lstat(path.c_str(), &info) == 0;
    if ((!existed && errno != ENOENT) || (existed && !keepOldVersion(path, oldVersion, !backupPath.empty()))) {
        fail(path, Step::Backup);
        ::unlink(temporary.c_str());
        return false;
    }

    if (injected(Step::Rename) || !renameOver(temporary, path)) {
        fail(path, Step::Rename);
        ::unlink(temporary.c_str());
        if (!oldVersion.empty()) {
            ::unlink(oldVersion.c_str());
        }
        return false;
    }

    if (!syncFolder(folderOf(path))) {
        fail(path, Step::SyncFolder);
        // The new file may not be durable: put the old one back so a failure means "unchanged".
        // (Only where links are unsupported and no backup was asked for is there none to put.)
        if (!oldVersion.empty()) {
            ::rename(oldVersion.c_str(), path.c_str());
        } else if (!existed) {
            ::unlink(path.c_str());
        }
        return false;
    }

    if (oldVersion.empty()) {
        return true;
    }
    // The new file is in place; a backup that cannot be updated leaves the older backup.
    if (backupPath.empty()) {
        ::unlink(oldVersion.c_str());
    } else if (::rename(oldVersion.c_str(), backupPath.c_str()) != 0) {
        ioLog("write " + path + ": backup " + backupPath + " not updated: " + std::strerror(errno));
        ::unlink(oldVersion.c_str());
    }
    return true;
}

int AtomicFile::removeStaleTemporaries(const std::string& path) {
    const std::string prefix = nameOf(path) + ".tmp-";
    const std::string folder = folderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && ::unlink((folder + "/" + name).c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

void AtomicFile::setFaultHook(FaultHook hook) {
    std::lock_guard lock(hookMutex);
    faultHook = std::move(hook);
}

void AtomicFile::setStepRecorder(StepRecorder recorder) {
    std::lock_guard lock(hookMutex);
    stepRecorder = std::move(recorder);
}

void AtomicFile::setMaxWriteChunk(size_t bytes) { maxWriteChunk = bytes; }

const char* AtomicFile::stepName(Step step) {
    switch (step) {
        case Step::Open: return "open";
        case Step::Write: return "write";
        case Step::Sync: return "fsync";
        case Step::Close: return "close";
        case Step::Backup: return "backup";
        case Step::Rename: return "rename";
        case Step::SyncFolder: return "folder fsync";
    }
    return "?";
}

}  // namespace engine
