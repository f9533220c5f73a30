/*
 * Passes progress through a curve before handing it to the inner action, which is started and
 * stopped along with the wrapper.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {

float ActionEase::apply(Curve c, float t) {
    // Both ends are pinned because the exponential formulas miss them: ExponentialIn would end at
    // 0.999 and ExponentialOut at about 0.99902.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float overshoot = 1.70158f;
    switch (c) {
        // Dips below zero first: t = 0.5 gives about -0.088.
        case Curve::BackIn: return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Curve::BackOut: {
            float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Curve::ExponentialIn: return std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
        case Curve::ExponentialOut: return 1.0f - std::pow(2.0f, -10.0f * t);
    }
    return t;
}

bool ActionEase::init(ActionInterval* action, Curve c) {
    if (!action) return false;
    inner = action;
    curve = c;
    setDuration(action->getDuration());
    // Copied as whole microseconds so rounding through float seconds cannot make the lengths
    // differ.
    durationMicros = action->getDurationMicros();
    return true;
}

void ActionEase::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner->startWithTarget(t);
}

void ActionEase::stop() {
    inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner->update(apply(curve, t)); }

}  // namespace engine
