#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target by a delta. Moves stack: a change made to the position meanwhile (by code
// or another action) is kept and the delta is added on top of it.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float seconds, const Vec2& delta);
    bool init(float seconds, const Vec2& delta);
    [[nodiscard]] MoveBy* clone() const override { return create(duration, delta); }
    [[nodiscard]] MoveBy* reverse() const override { return create(duration, -delta); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta;
    Vec2 startPosition;
    Vec2 previousPosition;
};

}  // namespace engine
