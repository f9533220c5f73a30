/*
 * Finds resources, reads whole files and manages the writable folder for one shared object. Reads
 * go through fullPathForFilename, which turns a name into an existing regular file, and the plist
 * readers build on getDataFromFile. Creating, removing and writing take the path as given, without
 * the search paths. Stored folders are normalised to end in '/' when set, and the look-ups rely on
 * that to join names by plain concatenation.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PlistReader.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

FileUtils* instance = nullptr;

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// An empty path stays empty: adding '/' would turn the working folder into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// stat follows symbolic links, so a link to a regular file counts as S_IFREG. A failed call reads
// as "not that type".
bool statIs(const std::string& path, mode_t type) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    // found->pw_dir points into this buffer, so the folder must be copied into the returned string
    // before the function ends.
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry; found is then null, hence the separate
    // test.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// $XDG_DATA_HOME/<folder>/, else ~/.local/share/<folder>/. A relative XDG_DATA_HOME is ignored,
// as the base-directory convention asks.
std::string defaultWritablePath(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return withSlash(xdg) + folder;
    }
    const std::string home = homeFolder();
    if (!home.empty()) {
        return withSlash(home) + ".local/share/" + folder;
    }
    // With no absolute home known, the folder is relative to the working folder, for example
    // "app/".
    return folder;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (instance == nullptr) {
        instance = new FileUtils();
    }
    return instance;
}

// Pointers from an earlier getInstance are invalid after this; the next getInstance makes a new
// object with default paths.
void FileUtils::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths.clear();
    for (const auto& path : paths) {
        addSearchPath(path);
    }
}

void FileUtils::addSearchPath(const std::string& path) {
    // "" stands for the working folder; every other entry ends in '/' so names join cleanly.
    searchPaths.push_back(withSlash(path));
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolute(filename)) {
        return statIs(filename, S_IFREG) ? filename : std::string();
    }
    if (searchPaths.empty()) {
        return statIs(filename, S_IFREG) ? filename : std::string();
    }
    for (const auto& folder : searchPaths) {
        // The first match wins: with "hd/" before "sd/", the name "a.png" gives "hd/a.png" if that
        // is a regular file, else "sd/a.png" is tried.
        std::string candidate = folder + filename;
        if (statIs(candidate, S_IFREG)) {
            return candidate;
        }
    }
    return {};
}

std::string FileUtils::getWritablePath() const {
    // The default is worked out on each call, so a later setDataFolderName takes effect as long as
    // no writable path is set.
    std::string path = writablePath.empty() ? defaultWritablePath(dataFolderName) : writablePath;
    createDirectory(path);
    return path;
}

// An empty path brings back the default folder.
void FileUtils::setWritablePath(const std::string& path) { writablePath = withSlash(path); }

void FileUtils::setDataFolderName(const std::string& name) {
    // One plain folder name: a separator or a dot name would put the saves somewhere else.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        log("FileUtils: unusable data folder name \"%s\"; keeping \"%s\"", name.c_str(), dataFolderName.c_str());
        return;
    }
    dataFolderName = name + "/";
}

bool FileUtils::isFileExist(const std::string& path) const { return !fullPathForFilename(path).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    if (isAbsolute(path) || searchPaths.empty()) {
        return statIs(path, S_IFDIR);
    }
    for (const auto& folder : searchPaths) {
        if (statIs(folder + path, S_IFDIR)) {
            return true;
        }
    }
    return false;
}

// For "/a/b/" the loop makes "/a", then "/a/b", then tries the whole path, which by then gives
// EEXIST. The search starts at index 1 so that the leading '/' does not yield an empty prefix.
bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    // Each prefix ending at a '/' is made in turn; one that exists already is fine.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so only this check proves
    // that a folder is there.
    return statIs(path, S_IFDIR);
}

bool FileUtils::removeFile(const std::string& path) const { return !path.empty() && ::unlink(path.c_str()) == 0; }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path, bool* ok) const {
    std::vector<uint8_t> data;
    if (ok != nullptr) {
        *ok = false;
    }
    const std::string full = fullPathForFilename(path);
    if (full.empty()) {
        return data;
    }
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return data;
    }
    struct stat info {};
    // The size only saves reallocations; the loop below reads until end of file, whatever the size
    // said.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        data.reserve(static_cast<size_t>(info.st_size));
    }
    uint8_t buffer[65536];
    bool failed = false;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data arrived, so it is tried again.
            if (errno == EINTR) {
                continue;
            }
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    ::close(fd);
    // Bytes read before the error are dropped, so callers never get part of a file. An empty file,
    // in contrast, gives no bytes with ok=true.
    if (failed) {
        data.clear();
        return data;
    }
    if (ok != nullptr) {
        *ok = true;
    }
    return data;
}

// An unreadable file and an empty one both give ""; getDataFromFile with ok tells them apart.
std::string FileUtils::getStringFromFile(const std::string& path) const {
    const std::vector<uint8_t> data = getDataFromFile(path);
    return {data.begin(), data.end()};
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return AtomicFile::write(path, data.data(), data.size());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return AtomicFile::write(path, text.data(), text.size());
}

PlistValue FileUtils::getValueFromPlistFile(const std::string& path) const {
    bool ok = false;
    const std::vector<uint8_t> data = getDataFromFile(path, &ok);
    if (!ok) {
        return {};
    }
    return PlistReader::parse(data.data(), data.size());
}

PlistDict FileUtils::getDictFromPlistFile(const std::string& path) const {
    PlistValue value = getValueFromPlistFile(path);
    // The dict is moved out of the local value to avoid copying the tree. A root of another type
    // gives an empty dict, just as a null value does.
    if (auto* dict = std::get_if<PlistDict>(&value.value)) {
        return std::move(*dict);
    }
    return {};
}

}  // namespace engine
