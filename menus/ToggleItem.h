#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {
class Touch;
}

// What a shop card or detail panel sells.
enum ITEM_TYPE : int32_t {
    ITEM_WEAPON = 0,
    ITEM_PROP = 1,
};

// A shop card that its list presses and releases by hand (the list decides whether a touch
// is a press or a scroll). Its touch area is the middle 80 % of the card's picture.
class ToggleItem : public engine::Node {
public:
    using TouchedCallback = void (engine::Ref::*)(ToggleItem*);

    // Null when the normal picture is missing; the pressed picture may be null.
    static ToggleItem* create(int index, engine::Node* normalPicture, engine::Node* pressedPicture, ITEM_TYPE type);
    bool initWithPictures(int index, engine::Node* normalPicture, engine::Node* pressedPicture, ITEM_TYPE type);

    // Presses the card when the touch lies in its touch area.
    bool onTouchBeganHandler(engine::Touch* touch);
    // Releases a pressed card and, when `fire` is set, calls the callback; false when the card
    // was not pressed.
    bool onTouchEndHandler(bool fire);
    // The target is not retained: the list that owns the card outlives it.
    void setTouchedCallback(engine::Ref* target, TouchedCallback callback);
    template <typename T>
    void setTouchedCallback(T* target, void (T::*handler)(ToggleItem*)) {
        setTouchedCallback(static_cast<engine::Ref*>(target), static_cast<TouchedCallback>(handler));
    }

    [[nodiscard]] int getIndex() const { return index; }
    [[nodiscard]] ITEM_TYPE getType() const { return type; }
    [[nodiscard]] bool isPressed() const { return pressed; }
    [[nodiscard]] engine::Node* getNormalPicture() const { return normalPicture; }
    [[nodiscard]] engine::Node* getPressedPicture() const { return pressedPicture; }
    [[nodiscard]] const engine::Rect& getTouchRect() const { return touchRect; }

    int index = 0;
    ITEM_TYPE type = ITEM_WEAPON;
    engine::Node* normalPicture = nullptr;
    engine::Node* pressedPicture = nullptr;
    engine::Rect touchRect;
    bool pressed = false;
    engine::Ref* callbackTarget = nullptr;
    TouchedCallback callback = nullptr;
};
