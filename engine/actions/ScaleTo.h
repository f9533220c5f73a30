#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target from its scale at the start to the given x and y scales.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float seconds, float scale) { return create(seconds, scale, scale); }
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    bool init(float seconds, float sx, float sy);
    [[nodiscard]] ScaleTo* clone() const override { return create(duration, endScaleX, endScaleY); }
    [[nodiscard]] ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endScaleX = 1.0f, endScaleY = 1.0f;
    float startScaleX = 1.0f, startScaleY = 1.0f;
};

}  // namespace engine
