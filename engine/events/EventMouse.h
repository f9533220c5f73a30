#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/Event.h"

namespace engine {

// A turn of the mouse wheel over a point of the design area. Positive notches turn the wheel
// away from the user (toward the start of a list: its top, or its left end).
class EventMouse : public Event {
public:
    EventMouse(const Vec2& at, int wheelNotches) : Event(Type::Mouse), location(at), notches(wheelNotches) {}

    [[nodiscard]] const Vec2& getLocation() const { return location; }
    [[nodiscard]] int getScrollNotches() const { return notches; }

private:
    Vec2 location;
    int notches;
};

}  // namespace engine
