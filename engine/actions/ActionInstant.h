#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that takes no time: it acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void updateAt(int64_t micros) override;
    [[nodiscard]] bool isDone() const override { return done; }

    [[nodiscard]] ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override = 0;

protected:
    // Runs the effect at most once per start.
    void fire();
    bool done = false;
};

}  // namespace engine
