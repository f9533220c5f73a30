#pragma once

#include "engine/base/Color.h"
#include "platform/DesktopOptions.h"

#include <string>

namespace platform {

// How the desktop window shows the game, kept in the settings store: the fit once chosen with
// --fit, and full screen as the player last left it with F11 or Alt+Enter. An option given on
// the command line wins over what is stored (a --fit is stored for the next start; --fullscreen
// holds for this start only).
class DisplaySettings {
public:
    static constexpr const char* FIT_KEY = "desktop_fit";
    static constexpr const char* FULLSCREEN_KEY = "desktop_fullscreen";
    // The bars beside a letterboxed picture: the deep blue of the game's night sky.
    static constexpr engine::Color4B BAR_COLOR{14, 30, 58, 255};

    // True for letterbox. A stored value other than the two fits is reported in the log and
    // stretch holds.
    [[nodiscard]] static bool chooseLetterbox(const DesktopOptions& options);
    [[nodiscard]] static bool chooseFullscreen(const DesktopOptions& options);
    // Stores the player's switch and writes the settings file.
    static void rememberFullscreen(bool fullscreen);
};

}  // namespace platform
