#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

// The key-value settings store: one XML file in the writable folder. Values live in memory as
// text (so any type can be read back as any other where that makes sense); flush writes them
// atomically and keeps the previous good file as "<file>.bak". Loading moves an unreadable file
// aside to "<file>.bad-<n>" (never deleting or overwriting one) and falls back to the backup.
// Only regular files up to MAX_FILE_BYTES are read; anything else counts as unreadable.
class UserDefault {
public:
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;

    // The store of the process, on "<writable folder>/UserDefault.xml", loaded on first use.
    static UserDefault* getInstance();
    // Drops the instance (tests: a new instance reads the file again, like a restart).
    static void destroyInstance();

    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    [[nodiscard]] std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    [[nodiscard]] bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);

    // Writes the store to disk; false (and the file and its backup untouched) when any step
    // fails, with the reason in getLastError(); the changes stay in memory for the next flush.
    // A store with no change since the last good flush is not written again.
    [[nodiscard]] bool flush();
    // Why the last flush failed ("" after a good one).
    [[nodiscard]] const std::string& getLastError() const { return lastError; }

    // Keeps the file the store was loaded from (or, with none, the store as it is in memory)
    // under the next free "<file>.bad-<n>", for a caller that found its content damaged and is
    // about to replace it; the aside name, or "" when nothing could be kept. A main file kept
    // aside is never made the backup by a later flush.
    std::string keepAside(const std::string& reason);
    // For a caller that found the main file's content damaged: keeps it aside (as keepAside)
    // and, when the backup is readable, loads the backup in its place (said once in the log).
    // False, with the values unchanged, when the store was not loaded from the main file or the
    // backup cannot be read.
    bool loadBackup(const std::string& reason);

    [[nodiscard]] const std::string& getFilePath() const { return filePath; }
    [[nodiscard]] std::string getBackupPath() const { return filePath + ".bak"; }

    // Loads the store on filePath (missing file: an empty store).
    explicit UserDefault(const std::string& filePath);

private:
    void load();
    void setValue(const std::string& key, std::string text);
    [[nodiscard]] const std::string* find(const std::string& key) const;

    [[nodiscard]] std::string serialize() const;
    // keepAside without its log line.
    std::string copyAside(const std::string& reason);

    std::string filePath;
    // The file the values came from: the main file, the backup, or "" for an empty start.
    std::string loadedFrom;
    std::string lastError;
    std::map<std::string, std::string> values;
    // Memory holds changes the file lacks (or the file was not loaded from the main copy).
    bool dirty = false;
    // The main file on disk was found damaged: the next flush replaces it without keeping it.
    bool mainDamaged = false;
};

}  // namespace engine
