/*
 * Toggles a node's visibility by progress and puts back the state recorded at start, both at full
 * progress and on stop.
 */
#include "engine/actions/Blink.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Blink* Blink::create(float seconds, int times) { return createAutoreleased<Blink>(seconds, times); }

bool Blink::init(float seconds, int n) {
    // At least one blink, so the slice length below never divides by zero.
    times = std::max(1, n);
    return initWithDuration(seconds);
}

void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    originalVisible = t->isVisible();
}

void Blink::stop() {
    if (target) target->setVisible(originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target) return;
    if (t >= 1.0f) {
        target->setVisible(originalVisible);
        return;
    }
    float slice = 1.0f / static_cast<float>(times);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, shown.
    float phase = std::fmod(std::max(0.0f, t), slice);
    target->setVisible(phase > slice / 2.0f);
}

}  // namespace engine
