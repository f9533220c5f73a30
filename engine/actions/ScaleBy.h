#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the target's scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float factor) { return create(seconds, factor, factor); }
    static ScaleBy* create(float seconds, float factorX, float factorY);
    bool init(float seconds, float fx, float fy);
    [[nodiscard]] ScaleBy* clone() const override { return create(duration, factorX, factorY); }
    // Divides by the same factors; null when a factor is zero.
    [[nodiscard]] ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float factorX = 1.0f, factorY = 1.0f;
};

}  // namespace engine
