#include "platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

DataFolderLock::~DataFolderLock() { release(); }

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string* reason) {
    release();
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += FILE_NAME;
    // O_NOFOLLOW: a symbolic link planted as the lock file is not followed to another file.
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (opened < 0) {
        if (reason) *reason = path + ": " + std::strerror(errno);
        return Result::Unavailable;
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
