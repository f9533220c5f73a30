/*
 * Declares an interval action that does not override update, so the inherited clock simply runs
 * until isDone. Waiting is symmetric, so reverse equals clone.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits; changes nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }
    [[nodiscard]] DelayTime* clone() const override { return create(duration); }
    [[nodiscard]] DelayTime* reverse() const override { return create(duration); }
};

}  // namespace engine
