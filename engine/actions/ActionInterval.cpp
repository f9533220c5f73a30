/*
 * Turns frame deltas into progress from 0 to 1. step adds to an integer microsecond count,
 * updateAt clamps and stores it, and progressTo passes it on as a fraction.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/base/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    elapsedMicros = 0;
}

void ActionInterval::step(float dt) {
    // A negative delta counts as zero, so step does not run backwards.
    int64_t next = elapsedMicros + std::max<int64_t>(0, Clock::secondsToMicros(dt));
    updateAt(std::min(next, durationMicros));
}

void ActionInterval::updateAt(int64_t micros) {
    elapsedMicros = std::clamp<int64_t>(micros, 0, durationMicros);
    progressTo(elapsedMicros);
}

void ActionInterval::progressTo(int64_t micros) {
    // A zero duration goes straight to the end state and avoids dividing by zero.
    if (durationMicros <= 0) {
        update(1.0f);
        return;
    }
    // Divided as double, because a float cannot hold every microsecond count above 2^24, about
    // 16.8 seconds.
    update(static_cast<float>(static_cast<double>(micros) / static_cast<double>(durationMicros)));
}

int64_t ActionInterval::progressToMicros(float t) const {
    double e = std::round(static_cast<double>(t) * static_cast<double>(durationMicros));
    // Overshoot is cut off here: t = 1.09 gives the full duration and t = -0.09 gives 0.
    return std::clamp<int64_t>(static_cast<int64_t>(e), 0, durationMicros);
}

}  // namespace engine
