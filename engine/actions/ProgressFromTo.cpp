/*
 * Interpolates a progress timer's percentage between two fixed values, whatever the timer showed
 * before.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(seconds, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float seconds, float f, float t) {
    from = f;
    to = t;
    return initWithDuration(seconds);
}

void ProgressFromTo::update(float t) {
    // The cast gives null for a missing target or another kind of node, and the update then does
    // nothing.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(from + (to - from) * t);
}

}  // namespace engine
