#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration. Time is kept in integer microseconds so that frames of
// 0.02 s add up to whole seconds exactly.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration; }
    [[nodiscard]] int64_t getDurationMicros() const { return durationMicros; }
    void setDuration(float seconds);

    // Brings the action to `micros` after its start (0 .. duration); composites drive their
    // parts through this so leftover time passes from one part to the next without loss.
    virtual void updateAt(int64_t micros) = 0;

    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override = 0;

protected:
    float duration = 0.0f;
    int64_t durationMicros = 0;
};

}  // namespace engine
