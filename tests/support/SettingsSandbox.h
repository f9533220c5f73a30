#pragma once

#include <string>

// A fresh writable folder (mkdtemp) for the settings store and the record, removed afterwards.
// restart() drops the store instance so the next use reads the file again, as a new process.
class SettingsSandbox {
public:
    SettingsSandbox();
    ~SettingsSandbox();
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    [[nodiscard]] const std::string& path() const { return folder; }
    // The settings file on disk (may not exist before the first flush).
    [[nodiscard]] std::string settingsFile() const;
    void restart();

private:
    std::string folder;
};
