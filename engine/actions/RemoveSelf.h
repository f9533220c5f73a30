#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent, with clean-up (its other actions and timers stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    [[nodiscard]] RemoveSelf* clone() const override { return create(); }
    [[nodiscard]] RemoveSelf* reverse() const override { return nullptr; }
    void update(float t) override;
};

}  // namespace engine
