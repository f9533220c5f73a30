/*
 * Picks letterbox and full screen from the command line and the stored settings. A fit given on
 * the command line wins and is stored for later runs, while --fullscreen counts for this run only,
 * as storing that choice is left to rememberFullscreen.
 */
#include "platform/DisplaySettings.h"

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace platform {

namespace {

void flush(engine::UserDefault* store) {
    if (!store->flush()) engine::log("settings: could not save the display choice: %s", store->getLastError().c_str());
}

}  // namespace

bool DisplaySettings::chooseLetterbox(const DesktopOptions& options) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!options.fit.empty()) {
        // Written only when it differs, which spares a flush on every start with the same option.
        if (store->getStringForKey(FIT_KEY) != options.fit) {
            store->setStringForKey(FIT_KEY, options.fit);
            flush(store);
        }
        return options.fit == "letterbox";
    }
    const std::string stored = store->getStringForKey(FIT_KEY);
    if (stored.empty() || stored == "stretch") return false;
    if (stored == "letterbox") return true;
    engine::log("settings: unknown fit \"%s\" in %s, stretching", stored.c_str(), store->getFilePath().c_str());
    return false;
}

bool DisplaySettings::chooseFullscreen(const DesktopOptions& options) {
    // The option can only switch full screen on; without it the stored choice decides, windowed if
    // there is none.
    return options.fullscreen || engine::UserDefault::getInstance()->getBoolForKey(FULLSCREEN_KEY, false);
}

void DisplaySettings::rememberFullscreen(bool fullscreen) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(FULLSCREEN_KEY, fullscreen);
    flush(store);
}

}  // namespace platform
