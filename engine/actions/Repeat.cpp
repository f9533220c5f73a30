#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned count) {
    if (!action) return false;
    inner = action;
    times = count;
    setDuration(inner->getDuration() * static_cast<float>(count));
    durationMicros = inner->getDurationMicros() * count;
    return true;
}

Repeat* Repeat::clone() const { return create(inner->clone(), times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner->reverse();
    return r ? create(r, times) : nullptr;
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    round = 0;
    innerStarted = false;
}

void Repeat::stop() {
    if (innerStarted) inner->stop();
    innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t) { updateAt(progressToMicros(t)); }

void Repeat::progressTo(int64_t micros) {
    int64_t length = inner->getDurationMicros();
    // One long step can finish several rounds: with a length of 100 and micros = 250, rounds 0 and
    // 1 end and round 2 gets 50.
    while (target && round < times) {
        int64_t start = length * round;
        if (!innerStarted) {
            inner->startWithTarget(target);
            innerStarted = true;
        }
        // A zero-length action skips this branch, so its remaining rounds all run in this call.
        if (length > 0 && micros < start + length) {
            inner->updateAt(std::max<int64_t>(0, micros - start));
            return;
        }
        inner->updateAt(length);
        if (!target) return;
        inner->stop();
        innerStarted = false;
        ++round;
    }
}

}  // namespace engine
