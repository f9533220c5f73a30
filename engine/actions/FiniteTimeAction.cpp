/*
 * Sets the float duration and its microsecond counterpart together, with negative input treated as
 * zero.
 */
#include "engine/actions/FiniteTimeAction.h"

#include "engine/base/Clock.h"

#include <algorithm>

namespace engine {

void FiniteTimeAction::setDuration(float seconds) {
    duration = std::max(0.0f, seconds);
    durationMicros = Clock::secondsToMicros(duration);
}

}  // namespace engine
