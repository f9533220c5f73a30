#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A parsed property-list value: dict, array, string, integer, real or boolean.
struct PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;
struct PlistValue {
    std::variant<std::monostate, PlistDict, PlistArray, std::string, int64_t, double, bool> value;

    [[nodiscard]] const PlistDict* asDict() const { return std::get_if<PlistDict>(&value); }
    [[nodiscard]] const PlistArray* asArray() const { return std::get_if<PlistArray>(&value); }
    [[nodiscard]] const std::string* asString() const { return std::get_if<std::string>(&value); }
    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(value); }
};

// Resource look-up through search paths, and the writable folder.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Relative names are tried under each search path in order; absolute names stand as they are.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths; }
    // The full path of an existing resource, or "" when none is found.
    [[nodiscard]] std::string fullPathForFilename(const std::string& filename) const;

    // The folder for saves, caches and screenshots, ending in '/'. Created on first use.
    // Without a path set: the folder named by setDataFolderName under the user's data home.
    [[nodiscard]] std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // The program's own folder under the user's data home ($XDG_DATA_HOME, else
    // ~/.local/share): its name, which the engine does not know. A name that is not one plain
    // folder name is refused (logged) and the previous one kept.
    void setDataFolderName(const std::string& name);

    [[nodiscard]] bool isFileExist(const std::string& path) const;
    [[nodiscard]] bool isDirectoryExist(const std::string& path) const;
    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;

    // Whole-file reads; an empty result with ok=false when the file cannot be read.
    [[nodiscard]] std::vector<uint8_t> getDataFromFile(const std::string& path, bool* ok = nullptr) const;
    [[nodiscard]] std::string getStringFromFile(const std::string& path) const;
    // Atomic write: temporary sibling, full write, fsync, rename. false leaves the old file.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;

    // Reads an XML property list; a null value when the file is missing or malformed.
    [[nodiscard]] PlistValue getValueFromPlistFile(const std::string& path) const;
    [[nodiscard]] PlistDict getDictFromPlistFile(const std::string& path) const;

private:
    std::vector<std::string> searchPaths;
    std::string writablePath;
    std::string dataFolderName = "app/";
};

}  // namespace engine
