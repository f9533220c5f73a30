#include "engine/io/UserDefault.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/IoLog.h"
#include "engine/io/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <sys/stat.h>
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
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

// Text holding a NUL cannot live in an XML attribute; such keys and values go in hex.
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

void setText(pugi::xml_node entry, const char* name, const std::string& text) {
    if (text.find('\0') == std::string::npos) {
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
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

enum class Loaded { Good, Missing, Bad };

// Reads a store file into values; on Bad, reason says why and values are unchanged.
Loaded readStore(const std::string& path, std::map<std::string, std::string>& values,
                 std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Loaded::Missing;
        }
        reason = std::strerror(errno);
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

// Renames a bad file to the first free "<path>.bad-<n>"; linking first means an existing bad
// copy is never replaced.
void moveAside(const std::string& path, const std::string& reason) {
    for (int n = 1; n < 100000; ++n) {
        const std::string aside = path + ".bad-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            ioLog("UserDefault: " + path + " is unreadable (" + reason + "); moved to " + aside);
            return;
        }
        if (errno == EEXIST) {
            continue;
        }
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) {
            continue;
        }
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            ioLog("UserDefault: " + path + " is unreadable (" + reason + "); moved to " + aside);
            return;
        }
        break;
    }
    ioLog("UserDefault: " + path + " is unreadable (" + reason +
          ") and could not be moved aside: " + std::strerror(errno));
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
        ioLog("UserDefault: loaded the backup copy " + backupPath);
        return;
    }
    if (backup == Loaded::Bad) {
        moveAside(backupPath, reason);
    }
    if (main == Loaded::Bad || backup == Loaded::Bad) {
        ioLog("UserDefault: no readable settings in " + filePath +
              " or its backup; starting empty");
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

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    const std::string* text = find(key);
    return text == nullptr ? defaultValue : *text;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setValue(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setValue(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    setValue(key, shortestText(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    setValue(key, shortestText(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, value);
}

bool UserDefault::hasKey(const std::string& key) const { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const std::string& key) {
    if (values.erase(key) != 0) {
        dirty = true;
    }
}

bool UserDefault::flush() {
    if (!dirty) {
        return true;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(rootName);
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child(entryName);
        setText(entry, "key", key);
        setText(entry, "value", value);
    }
    StringWriter writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!AtomicFile::write(filePath, writer.text.data(), writer.text.size(), getBackupPath())) {
        return false;
    }
    dirty = false;
    return true;
}

}  // namespace engine
