#pragma once

#include <string>

// A fresh writable folder (mkdtemp) for the settings store and the player record, removed
// afterwards. The library singletons that read the store (record, texts, sound switches, the
// remote configuration and the house ads) are dropped when the sandbox starts and ends, and at
// every engine-harness tear-down, so each test loads them from its own store and no engine
// object outlives the test through them.
class SettingsSandbox {
public:
    SettingsSandbox();
    ~SettingsSandbox();
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    [[nodiscard]] const std::string& path() const { return folder; }
    // The settings file on disk (may not exist before the first flush).
    [[nodiscard]] std::string settingsFile() const;
    // Drops the store instance so the next use reads the file again, as a new process would.
    void restart();
    static void releaseLibrarySingletons();

private:
    std::string folder;
};
