#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// Something a Menu can press: enabled or not, shown selected while a finger holds it, and
// activated (its callback runs with the item) when the finger is lifted on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool initWithCallback(const Callback& callback);

    // Runs the callback when enabled.
    virtual void activate();
    virtual void selected() { isSelectedFlag = true; }
    virtual void unselected() { isSelectedFlag = false; }
    [[nodiscard]] bool isSelected() const { return isSelectedFlag; }
    virtual void setEnabled(bool enabled) { isEnabledFlag = enabled; }
    [[nodiscard]] bool isEnabled() const { return isEnabledFlag; }
    void setCallback(const Callback& c) { callback = c; }

    // The touch area in the parent's (the menu's) space.
    [[nodiscard]] Rect rect() const { return getBoundingBox(); }
    // Whether a world point lies on the item (its content box, rotation and scale included).
    [[nodiscard]] bool containsWorldPoint(const Vec2& world) const;

protected:
    Callback callback;
    bool isSelectedFlag = false;
    bool isEnabledFlag = true;
};

}  // namespace engine
