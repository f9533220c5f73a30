#include "tests/support/SettingsSandbox.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

SettingsSandbox::SettingsSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern + "/";
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(folder);
}

SettingsSandbox::~SettingsSandbox() {
    engine::UserDefault::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string SettingsSandbox::settingsFile() const { return engine::UserDefault::getInstance()->getFilePath(); }

void SettingsSandbox::restart() { engine::UserDefault::destroyInstance(); }
