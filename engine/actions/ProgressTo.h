#pragma once

#include "engine/actions/ProgressFromTo.h"

namespace engine {

// Moves a progress timer's percentage from its value at the start to the given one.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float seconds, float toPercentage);
    bool init(float seconds, float toPercentage) { return ProgressFromTo::init(seconds, 0.0f, toPercentage); }
    [[nodiscard]] ProgressTo* clone() const override { return create(duration, to); }
    [[nodiscard]] ProgressFromTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

}  // namespace engine
