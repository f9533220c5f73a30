#include "tests/support/SmallTmpfs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

SmallTmpfs::SmallTmpfs(const std::string& options, bool readOnly) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-tmpfs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
#ifndef __EMSCRIPTEN__  // node's file system offers no mounts: the tests that need one skip
    unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    isMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
#endif
}

SmallTmpfs::~SmallTmpfs() {
#ifndef __EMSCRIPTEN__
    if (isMounted) ::umount2(folder.c_str(), MNT_DETACH);
#endif
    if (!folder.empty()) ::rmdir(folder.c_str());
}

void SmallTmpfs::fill() const {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {}
    // Whatever is left is smaller than a block; fill it too.
    while (::write(fd, "x", 1) > 0) {}
    ::close(fd);
}

void SmallTmpfs::makeRoom() const { ::unlink((folder + "/filler").c_str()); }
