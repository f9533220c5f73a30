/*
 * Works out where the game's resources lie: candidates builds an ordered list of folder names
 * without looking at the disk, and find returns the first that holds the marker file.
 * executableFolder reads the starting point from /proc; when that fails it is empty, and
 * candidates lists the data folders alone.
 */
#include "platform/ResourceLocator.h"

#include <filesystem>

namespace platform {

namespace {

const char* const MARKER = "manifest.txt";

std::string asFolder(const std::filesystem::path& path) {
    std::string text = path.lexically_normal().string();
    // find appends the marker's name directly, so the slash must be there; it also lets equal
    // folders compare equal.
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

}  // namespace

std::vector<std::string> ResourceLocator::candidates(const std::string& executableFolder,
                                                     const std::string& installedRelative, const char* xdgDataDirs) {
    std::vector<std::string> folders;
    if (!executableFolder.empty()) {
        const std::filesystem::path exe(executableFolder);
        folders.push_back(asFolder(exe / "Resources"));
        if (!installedRelative.empty()) folders.push_back(asFolder(exe / installedRelative));
    }
    std::string dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share/:/usr/share/";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string entry = dirs.substr(start, end - start);
        // "/a::b:/c" yields /a/fowlnet/ and /c/fowlnet/.
        if (!entry.empty() && entry[0] == '/') {
            std::string folder = asFolder(std::filesystem::path(entry) / "fowlnet");
            bool seen = false;
            for (const std::string& f : folders) seen = seen || f == folder;
            if (!seen) folders.push_back(folder);
        }
        start = end + 1;
    }
    return folders;
}

std::string ResourceLocator::find(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code error;
        // With the error argument, an unreadable folder counts as a miss instead of throwing.
        if (std::filesystem::is_regular_file(folder + MARKER, error)) return folder;
    }
    return {};
}

std::string ResourceLocator::executableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return asFolder(exe.parent_path());
}

}  // namespace platform
