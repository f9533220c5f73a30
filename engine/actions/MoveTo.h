#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target in a straight line from where it is at the start to a position, ending
// exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float seconds, const Vec2& position);
    bool init(float seconds, const Vec2& position);
    [[nodiscard]] MoveTo* clone() const override { return create(duration, endPosition); }
    [[nodiscard]] MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 endPosition;
    Vec2 startPosition;
};

}  // namespace engine
