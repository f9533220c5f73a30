/*
 * Moves the target along a straight delta with parabolic lift added to y, measured from a start
 * that shifts with outside changes.
 */
#include "engine/actions/JumpBy.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

JumpBy* JumpBy::create(float seconds, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(seconds, delta, height, jumps);
}

bool JumpBy::init(float seconds, const Vec2& d, float h, int n) {
    delta = d;
    height = h;
    jumps = std::max(1, n);
    return initWithDuration(seconds);
}

void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startPosition = previousPosition = t->getPosition();
}

void JumpBy::update(float t) {
    if (!target) return;
    // Folds in whatever moved the target since the last update, so it isn't overwritten.
    startPosition += target->getPosition() - previousPosition;
    Vec2 next;
    if (t == 1.0f) {
        next = startPosition + delta;
    } else {
        float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
        // fmod keeps the sign of a negative t, so the phase is brought back into 0..1.
        if (phase < 0.0f) phase += 1.0f;
        // Peaks at phase 0.5, where 4 * 0.5 * 0.5 = 1; with 2 jumps that is t = 0.25 and 0.75.
        float lift = height * 4.0f * phase * (1.0f - phase);
        next = startPosition + Vec2{delta.x * t, delta.y * t + lift};
    }
    target->setPosition(next);
    previousPosition = next;
}

}  // namespace engine
