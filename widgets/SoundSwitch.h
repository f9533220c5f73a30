#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {
class MenuItemToggle;
}

// The on/off switch of the music and sound settings, shared by the pause panel and the
// settings panel: the switch track with the localized word on the side it names; state 0 is on.
class SoundSwitch {
public:
    // Null when a frame is missing.
    static engine::MenuItemToggle* create(bool on, const engine::MenuItem::Callback& callback);
};
