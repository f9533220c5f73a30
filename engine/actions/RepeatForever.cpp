#include "engine/actions/RepeatForever.h"

#include "engine/base/Clock.h"

#include <algorithm>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    roundMicros = 0;
    inner->startWithTarget(t);
}

void RepeatForever::stop() {
    inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    int64_t length = inner->getDurationMicros();
    // A zero length would keep the loop below from ending, so a single round runs per step
    // instead.
    if (length <= 0) {
        inner->updateAt(0);
        if (!target) return;
        inner->stop();
        if (target) inner->startWithTarget(target);
        return;
    }
    roundMicros += std::max<int64_t>(0, Clock::secondsToMicros(dt));
    // With a length of 100 and 250 on the count, two rounds end and 50 is left for the third.
    while (roundMicros >= length) {
        inner->updateAt(length);
        if (!target) return;
        inner->stop();
        // Checked after the update and again after the stop, as either call may end this action
        // and clear its target.
        if (!target) return;
        inner->startWithTarget(target);
        roundMicros -= length;
    }
    inner->updateAt(roundMicros);
}

}  // namespace engine
