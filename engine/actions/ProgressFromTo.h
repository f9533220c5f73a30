#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves a progress timer's percentage from one value to another over the duration.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float seconds, float fromPercentage, float toPercentage);
    bool init(float seconds, float fromPercentage, float toPercentage);
    [[nodiscard]] ProgressFromTo* clone() const override { return create(duration, from, to); }
    [[nodiscard]] ProgressFromTo* reverse() const override { return create(duration, to, from); }
    void update(float t) override;

protected:
    float from = 0.0f;
    float to = 100.0f;
};

}  // namespace engine
