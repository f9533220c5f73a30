#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

// One finger (or the mouse) from touch-down to touch-up. Locations are in design units,
// origin bottom-left.
class Touch : public Ref {
public:
    Touch() = default;
    void setTouchInfo(int touchId, const Vec2& location);

    [[nodiscard]] int getId() const { return id; }
    [[nodiscard]] Vec2 getLocation() const { return location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previousLocation; }
    [[nodiscard]] Vec2 getStartLocation() const { return startLocation; }
    [[nodiscard]] Vec2 getDelta() const { return location - previousLocation; }

private:
    int id = 0;
    bool started = false;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

}  // namespace engine
