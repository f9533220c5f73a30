#pragma once

#include <string>

namespace platform {

// The desktop stand-in for the phone side of the bridge: handlers registered on the engine's
// Java bridge under the exact class paths, names and signatures the game looks up. Toasts and
// dialogs are drawn in the window, links open in the browser, screenshots go to the pictures
// folder (a copy that fails says so in place of the game's confirmation). The interstitial network shows the house interstitials; there is no video network
// and no store, so those methods stay unregistered and the game's fallbacks run.
class DesktopBridge {
public:
    struct Settings {
        std::string version;  // the build's version
        std::string channel;  // empty: the game's default channel
    };
    static void install(const Settings& settings);
    // Unregisters every handler install added.
    static void uninstall();

    // Texts of the dialog buttons in the device language.
    [[nodiscard]] static std::string buttonText(const char* key);
};

}  // namespace platform
