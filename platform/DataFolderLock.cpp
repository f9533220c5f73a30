#include "platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char* kindOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

DataFolderLock::~DataFolderLock() { release(); }

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string* reason) {
    release();
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += FILE_NAME;
    // Looked at before it is opened, so that a device or a FIFO in its place is never opened.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (reason) *reason = path + " is " + kindOf(info) + ", not the game's lock file";
        return Result::Refused;
    }
    // O_NOFOLLOW: a symbolic link planted in between is not followed to another file.
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (opened < 0) {
        const int error = errno;
        if (reason) *reason = path + ": " + std::strerror(error);
        // ELOOP: a symbolic link; EISDIR: a folder; ENXIO: a FIFO or socket, all put there since.
        return error == ELOOP || error == EISDIR || error == ENXIO ? Result::Refused : Result::Unavailable;
    }
    // A second name would make the game write its process id into another file.
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        if (reason)
            *reason = path + " is " + (S_ISREG(info.st_mode) ? "a file with another name too" : kindOf(info)) +
                      ", not the game's lock file";
        ::close(opened);
        return Result::Refused;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(opened);
        if (error == EWOULDBLOCK) return Result::HeldByAnother;
        if (reason) *reason = path + ": " + std::strerror(error);
        return Result::Unavailable;
    }
    // The holder's process id, for a person wondering which copy has the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(opened, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(opened, pid.data(), pid.size(), 0);
    }
    fd = opened;
    return Result::Locked;
}

void DataFolderLock::release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace platform
