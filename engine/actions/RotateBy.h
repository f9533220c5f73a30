/*
 * Declares a relative turn that can be cloned, and reversed by negating its angle.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target clockwise by an angle in degrees.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float seconds, float deltaAngle);
    bool init(float seconds, float deltaAngle);
    [[nodiscard]] RotateBy* clone() const override { return create(duration, deltaAngle); }
    [[nodiscard]] RotateBy* reverse() const override { return create(duration, -deltaAngle); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float deltaAngle = 0.0f;
    // Read from the target at each start, so a repeated turn goes on from the rotation reached in
    // the round before.
    float startAngle = 0.0f;
};

}  // namespace engine
