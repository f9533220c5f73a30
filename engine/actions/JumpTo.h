#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

// Jumps from where the target is at the start to a position.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float seconds, const Vec2& position, float height, int jumps);
    bool init(float seconds, const Vec2& position, float h, int n);
    [[nodiscard]] JumpTo* clone() const override { return create(duration, endPosition, height, jumps); }
    [[nodiscard]] JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 endPosition;
};

}  // namespace engine
