#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target by a delta in `jumps` parabolic hops of the given height; stacks with other
// moves like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float seconds, const Vec2& delta, float height, int jumps);
    bool init(float seconds, const Vec2& delta, float height, int jumps);
    [[nodiscard]] JumpBy* clone() const override { return create(duration, delta, height, jumps); }
    [[nodiscard]] JumpBy* reverse() const override { return create(duration, -delta, height, jumps); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta;
    float height = 0.0f;
    int jumps = 1;
    Vec2 startPosition;
    Vec2 previousPosition;
};

}  // namespace engine
