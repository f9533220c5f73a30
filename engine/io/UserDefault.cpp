#include "engine/io/UserDefault.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/IoLog.h"
#include "engine/io/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace engine {

namespace {

UserDefault* instance = nullptr;

constexpr const char* rootName = "userDefault";
constexpr const char* entryName = "entry";
// Raw whitespace in attribute values is kept as written; the writer escapes what it must.
constexpr unsigned parseOptions = pugi::parse_default & ~pugi::parse_wconv_attribute;

// Any number, with a value set as bool reading as 1 or 0.
std::optional<double> parseReal(std::string_view text) {
    text = trimmedText(text);
    if (text == "true") {
        return 1.0;
    }
    if (text == "false") {
        return 0.0;
    }
    return parseWholeNumber<double>(text);
}

template <typename Number>
std::string shortestText(Number value) {
    char buffer[64];
#ifdef __EMSCRIPTEN__
    // This libc++ has no floating-point to_chars: the fewest digits that read back the same.
    if constexpr (std::is_floating_point_v<Number>) {
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
            if (static_cast<Number>(std::strtod(buffer, nullptr)) == value) break;
        }
        return buffer;
    } else
#endif
    {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return {buffer, result.ptr};
    }
}

constexpr const char* hexDigits = "0123456789abcdef";

std::string toHex(const std::string& bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        hex.push_back(hexDigits[c >> 4]);
        hex.push_back(hexDigits[c & 15]);
    }
    return hex;
}

std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc() || end != hex.data() + i + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// True when every character of text is well-formed UTF-8 that XML 1.0 allows: tab, line feed,
// carriage return, U+0020..U+D7FF, U+E000..U+FFFD and U+10000..U+10FFFF.
bool isXmlText(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++p;
            continue;
        }
        const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || end - p <= extra) return false;
        unsigned cp = c & (0x3Fu >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        static constexpr unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

// Text that XML 1.0 cannot hold (a NUL, other control characters, broken UTF-8) goes in hex, so
// the file stays readable by any strict parser.
void setText(pugi::xml_node entry, const char* name, const std::string& text) {
    if (isXmlText(text)) {
        entry.append_attribute(name).set_value(text.c_str());
    } else {
        entry.append_attribute((std::string(name) + "Hex").c_str()).set_value(toHex(text).c_str());
    }
}

std::optional<std::string> getText(const pugi::xml_node& entry, const char* name) {
    if (const pugi::xml_attribute plain = entry.attribute(name)) {
        return std::string(plain.value());
    }
    if (const pugi::xml_attribute hex = entry.attribute((std::string(name) + "Hex").c_str())) {
        return fromHex(hex.value());
    }
    return std::nullopt;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

enum class Loaded { Good, Missing, Bad };

// Reads a store file into values; on Bad, reason says why and values are unchanged.
Loaded readStore(const std::string& path, std::map<std::string, std::string>& values, std::string& reason) {
    // Checked before opening so that a device or a FIFO in the file's place is never opened;
    // opened without blocking and checked again in case the name changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT && ::lstat(path.c_str(), &info) != 0) {
            return Loaded::Missing;
        }
        reason = errno == ENOENT ? "dangling symbolic link" : std::strerror(errno);
        return Loaded::Bad;
    }
    const auto checkKind = [&reason](const struct stat& st) {
        if (!S_ISREG(st.st_mode)) {
            reason = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
            return false;
        }
        if (static_cast<unsigned long long>(st.st_size) > UserDefault::MAX_FILE_BYTES) {
            reason = "larger than " + std::to_string(UserDefault::MAX_FILE_BYTES >> 20) + " MiB";
            return false;
        }
        return true;
    };
    if (!checkKind(info)) {
        return Loaded::Bad;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Loaded::Missing;
        }
        reason = std::strerror(errno);
        return Loaded::Bad;
    }
    if (::fstat(fd, &info) != 0 || !checkKind(info)) {
        if (reason.empty()) reason = std::strerror(errno);
        ::close(fd);
        return Loaded::Bad;
    }
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            reason = std::strerror(errno);
            ::close(fd);
            return Loaded::Bad;
        }
        bytes.append(buffer, static_cast<size_t>(got));
        // A file that grows while it is read is still held to the cap.
        if (bytes.size() > UserDefault::MAX_FILE_BYTES) {
            reason = "larger than " + std::to_string(UserDefault::MAX_FILE_BYTES >> 20) + " MiB";
            ::close(fd);
            return Loaded::Bad;
        }
    }
    ::close(fd);
    if (bytes.empty()) {
        reason = "empty file";
        return Loaded::Bad;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), parseOptions, pugi::encoding_utf8);
    if (!parsed) {
        reason = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return Loaded::Bad;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), rootName) != 0) {
        reason = std::string("root element <") + root.name() + "> is not <" + rootName + ">";
        return Loaded::Bad;
    }
    std::map<std::string, std::string> loaded;
    for (const pugi::xml_node& entry : root.children(entryName)) {
        std::optional<std::string> key = getText(entry, "key");
        std::optional<std::string> value = getText(entry, "value");
        if (key && value) {
            loaded.insert_or_assign(std::move(*key), std::move(*value));
        }
    }
    values = std::move(loaded);
    return Loaded::Good;
}

// Gives path a second name, the first free "<path>.bad-<n>", and returns it ("" on failure).
// Linking first means an existing bad copy is never replaced; where links fail (folders, file
// systems without them) a rename to a name seen free is used. With keep, path keeps its name.
std::string nameAside(const std::string& path, bool keep) {
    for (int n = 1; n < 100000; ++n) {
        const std::string aside = path + ".bad-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (!keep) ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) {
            continue;
        }
        if (keep) {
            return "";
        }
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        break;
    }
    return "";
}

// Renames a bad file (or whatever else stands in its place) out of the way.
void moveAside(const std::string& path, const std::string& what, const std::string& reason) {
    const std::string aside = nameAside(path, false);
    if (!aside.empty()) {
        ioLog("UserDefault: " + path + " " + what + " (" + reason + "); moved to " + aside);
    } else {
        ioLog("UserDefault: " + path + " " + what + " (" + reason +
              ") and could not be moved aside: " + std::strerror(errno));
    }
}

void moveAside(const std::string& path, const std::string& reason) { moveAside(path, "is unreadable", reason); }

// Makes the folder the store lives in (and its parents); false with the real reason, so that a
// folder that cannot be made (a read-only disk, a file in the way) is not reported later as a
// missing file.
bool makeFolder(const std::string& filePath, std::string& reason) {
    const size_t slash = filePath.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = filePath.substr(0, slash);
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            reason = "cannot create the folder " + prefix + ": " + std::strerror(errno);
            return false;
        }
        if (end == std::string::npos) break;
    }
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        reason = "cannot create the folder " + folder + ": something else has its name";
        return false;
    }
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (instance == nullptr) {
        instance = new UserDefault(FileUtils::getInstance()->getWritablePath() + "UserDefault.xml");
    }
    return instance;
}

void UserDefault::destroyInstance() {
    delete instance;
    instance = nullptr;
}

UserDefault::UserDefault(const std::string& filePath) : filePath(filePath) { load(); }

void UserDefault::load() {
    AtomicFile::removeStaleTemporaries(filePath);
    std::string reason;
    const Loaded main = readStore(filePath, values, reason);
    if (main == Loaded::Good) {
        loadedFrom = filePath;
        return;
    }
    if (main == Loaded::Bad) {
        moveAside(filePath, reason);
    }
    const std::string backupPath = getBackupPath();
    const Loaded backup = readStore(backupPath, values, reason);
    if (backup == Loaded::Good) {
        // The next flush writes the main file again.
        dirty = true;
        loadedFrom = backupPath;
        ioLog("UserDefault: loaded the backup copy " + backupPath);
        return;
    }
    if (backup == Loaded::Bad) {
        moveAside(backupPath, reason);
    }
    if (main == Loaded::Bad || backup == Loaded::Bad) {
        ioLog("UserDefault: no readable settings in " + filePath + " or its backup; starting empty");
    }
}

const std::string* UserDefault::find(const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

void UserDefault::setValue(const std::string& key, std::string text) {
    const auto [where, added] = values.try_emplace(key);
    if (added || where->second != text) {
        where->second = std::move(text);
        dirty = true;
    }
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::string* text = find(key);
    if (text == nullptr) {
        return defaultValue;
    }
    const std::optional<double> number = parseReal(*text);
    return number && !std::isnan(*number) ? *number != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const std::string* text = find(key);
    if (text == nullptr) {
        return defaultValue;
    }
    // Whole numbers are read exactly; other numbers are cut toward zero and clamped.
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    if (const std::optional<long long> whole = parseWholeNumber<long long>(*text)) {
        return static_cast<int>(std::clamp<long long>(*whole, lowest, highest));
    }
    const std::optional<double> number = parseReal(*text);
    if (!number || std::isnan(*number)) {
        return defaultValue;
    }
    return static_cast<int>(std::clamp<double>(*number, lowest, highest));
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const std::string* text = find(key);
    if (text == nullptr) {
        return defaultValue;
    }
    // Read as float directly so a value set as float comes back bit for bit.
    if (const std::optional<float> value = parseWholeNumber<float>(*text)) {
        return *value;
    }
    const std::optional<double> number = parseReal(*text);
    if (!number) {
        return defaultValue;
    }
    // Beyond float range (e.g. "1e300" stored as double) reads as infinity.
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::abs(*number) > largest) {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        return *number > 0 ? infinity : -infinity;
    }
    return static_cast<float>(*number);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const std::string* text = find(key);
    if (text == nullptr) {
        return defaultValue;
    }
    return parseReal(*text).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const std::string* text = find(key);
    return text == nullptr ? defaultValue : *text;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { setValue(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const std::string& key, int value) { setValue(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const std::string& key, float value) { setValue(key, shortestText(value)); }

void UserDefault::setDoubleForKey(const std::string& key, double value) { setValue(key, shortestText(value)); }

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { setValue(key, value); }

bool UserDefault::hasKey(const std::string& key) const { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const std::string& key) {
    if (values.erase(key) != 0) {
        dirty = true;
    }
}

std::string UserDefault::serialize() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(rootName);
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child(entryName);
        setText(entry, "key", key);
        setText(entry, "value", value);
    }
    StringWriter writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.text);
}

bool UserDefault::flush() {
    if (!dirty) {
        lastError.clear();
        return true;
    }
    // Something other than a file where the backup goes would stop every backup from then on.
    const std::string backupPath = getBackupPath();
    struct stat info {};
    if (::lstat(backupPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        moveAside(backupPath, "is in the way of the backup", "not a regular file");
    }
    if (!makeFolder(filePath, lastError)) return false;
    const std::string text = serialize();
    // A damaged main file never takes the backup's place: the backup may be the only good copy.
    if (!AtomicFile::write(filePath, text.data(), text.size(), mainDamaged ? std::string() : backupPath, &lastError)) {
        return false;
    }
    lastError.clear();
    loadedFrom = filePath;
    dirty = false;
    mainDamaged = false;
    return true;
}

std::string UserDefault::keepAside(const std::string& reason) {
    const std::string aside = copyAside(reason);
    if (!aside.empty()) ioLog("UserDefault: " + filePath + " " + reason + "; kept a copy as " + aside);
    return aside;
}

std::string UserDefault::copyAside(const std::string& reason) {
    if (loadedFrom == filePath) {
        mainDamaged = true;
        // Written again at the next flush, even with no change in memory.
        dirty = true;
    }
    std::string aside;
    if (!loadedFrom.empty()) {
        aside = nameAside(loadedFrom, true);
    }
    if (aside.empty()) {
        // No file to link (or no links here): the same content, written from memory.
        const std::string text = serialize();
        for (int n = 1; n < 100000 && aside.empty(); ++n) {
            const std::string candidate = filePath + ".bad-" + std::to_string(n);
            struct stat info {};
            if (::lstat(candidate.c_str(), &info) == 0) continue;
            std::string error;
            if (!AtomicFile::write(candidate, text.data(), text.size(), {}, &error)) {
                ioLog("UserDefault: could not keep " + filePath + " aside (" + reason + "): " + error);
                return "";
            }
            aside = candidate;
        }
    }
    return aside;
}

bool UserDefault::loadBackup(const std::string& reason) {
    if (loadedFrom != filePath) {
        return false;
    }
    const std::string backupPath = getBackupPath();
    std::map<std::string, std::string> backup;
    std::string unreadable;
    if (readStore(backupPath, backup, unreadable) != Loaded::Good) {
        return false;
    }
    const std::string aside = copyAside(reason);
    values = std::move(backup);
    loadedFrom = backupPath;
    ioLog("UserDefault: " + filePath + " " + reason + (aside.empty() ? "" : "; kept a copy as " + aside) +
          "; loaded the backup copy " + backupPath);
    return true;
}

}  // namespace engine
