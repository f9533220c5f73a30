#pragma once

#include <map>
#include <string>

namespace engine {

// The key-value settings store: one XML file in the writable folder. Values live in memory as
// text (so any type can be read back as any other where that makes sense); flush writes them
// atomically and keeps the previous good file as "<file>.bak". Loading moves an unreadable file
// aside to "<file>.bad-<n>" (never deleting or overwriting one) and falls back to the backup.
class UserDefault {
public:
    // The store of the process, on "<writable folder>/UserDefault.xml", loaded on first use.
    static UserDefault* getInstance();
    // Drops the instance (tests: a new instance reads the file again, like a restart).
    static void destroyInstance();

    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    [[nodiscard]] std::string getStringForKey(const std::string& key,
                                              const std::string& defaultValue = "") const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    [[nodiscard]] bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);

    // Writes the store to disk; false (and the file untouched) when any step fails. A store with
    // no change since the last good flush is not written again.
    bool flush();

    [[nodiscard]] const std::string& getFilePath() const { return filePath; }
    [[nodiscard]] std::string getBackupPath() const { return filePath + ".bak"; }

    // Loads the store on filePath (missing file: an empty store).
    explicit UserDefault(const std::string& filePath);

private:
    void load();
    void setValue(const std::string& key, std::string text);
    [[nodiscard]] const std::string* find(const std::string& key) const;

    std::string filePath;
    std::map<std::string, std::string> values;
    // Memory holds changes the file lacks (or the file was not loaded from the main copy).
    bool dirty = false;
};

}  // namespace engine
