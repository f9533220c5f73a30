#pragma once

#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    // The codes the game reacts to. KEY_BACK is 6, the phone's back key; on a desktop Escape
    // and Backspace send it.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_MENU = 15,
        KEY_SPACE = 59,
        KEY_ENTER = 35,
        KEY_F1 = 47,
        KEY_F12 = 58,
        KEY_OTHER = 1000,
    };

    EventKeyboard(KeyCode code, bool isDown) : Event(Type::Keyboard), keyCode(code), pressed(isDown) {}

    [[nodiscard]] KeyCode getKeyCode() const { return keyCode; }
    [[nodiscard]] bool isPressed() const { return pressed; }

private:
    KeyCode keyCode;
    bool pressed;
};

}  // namespace engine
