/*
 * Gives a test its own settings folder and makes sure nothing cached from another store is used
 * with it. Library singletons and the store instance are dropped both on entry and on exit, so
 * they are rebuilt from whatever folder is current. The same release is hooked into the engine
 * harness's tear-down.
 */
#include "tests/support/SettingsSandbox.h"

#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMChannelData.h"
#include "ccgamelibs/QMConfigManager.h"
#include "ccgamelibs/QMDialogAdManager.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMSavePoint.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "progression/GameData.h"
#include "tests/support/EngineHarness.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

SettingsSandbox::SettingsSandbox() {
    // The harness never forgets a hook, so this flag keeps the list from growing with each
    // sandbox.
    static bool hookInstalled = false;
    if (!hookInstalled) {
        testsupport::EngineHarness::addResetHook(&SettingsSandbox::releaseLibrarySingletons);
        hookInstalled = true;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-store-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, which is why it gets the
    // string's own buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern + "/";
    releaseLibrarySingletons();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(folder);
}

SettingsSandbox::~SettingsSandbox() {
    releaseLibrarySingletons();
    engine::UserDefault::destroyInstance();
    // The overload with an error code is used because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string SettingsSandbox::settingsFile() const { return engine::UserDefault::getInstance()->getFilePath(); }

// Only the store is dropped. Singletons that have already loaded their values keep them until
// releaseLibrarySingletons().
void SettingsSandbox::restart() { engine::UserDefault::destroyInstance(); }

void SettingsSandbox::releaseLibrarySingletons() {
    GameData::releaseData();
    QMTextManager::releaseInstance();
    QMSoundEngine::releaseInstance();
    QMSavePoint::reset();
    QMConfigManager::releaseInstance();
    QMBtnAdManager::releaseInstance();
    QMDialogAdManager::releaseInstance();
    QMInterstitialManager::releaseInstance();
    QMChannelData::releaseInstance();
}
