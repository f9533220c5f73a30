#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target from its rotation at the start to an angle in degrees, linearly and without
// wrapping (from 0, "rotate to 720" makes two full turns), ending exactly at the angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float seconds, float angle);
    bool init(float seconds, float angle);
    [[nodiscard]] RotateTo* clone() const override { return create(duration, endAngle); }
    [[nodiscard]] RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float endAngle = 0.0f;
    float startAngle = 0.0f;
};

}  // namespace engine
