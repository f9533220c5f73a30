#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration. Each step adds the frame's delta to the elapsed time;
// the action is done on the step where the elapsed time reaches the duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void updateAt(int64_t micros) override;
    [[nodiscard]] bool isDone() const override { return elapsedMicros >= durationMicros; }
    [[nodiscard]] float getElapsed() const { return static_cast<float>(elapsedMicros) / 1e6f; }

    [[nodiscard]] ActionInterval* clone() const override = 0;
    [[nodiscard]] ActionInterval* reverse() const override = 0;

protected:
    bool initWithDuration(float seconds);
    // Applies the state `micros` after the start. Leaves map it to update(t); composites
    // override it to pass exact time to their parts.
    virtual void progressTo(int64_t micros);
    // Progress t as elapsed time, clamped to the duration (for composites driven by an ease).
    [[nodiscard]] int64_t progressToMicros(float t) const;

    int64_t elapsedMicros = 0;
};

}  // namespace engine
