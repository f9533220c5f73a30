/*
 * Declares an instant action without parameters, so cloning just creates a new one; reverse
 * returns the wider ActionInstant, so the opposite can be another class.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    [[nodiscard]] Hide* clone() const override { return create(); }
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
