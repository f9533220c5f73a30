#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& list) {
    int64_t longest = 0;
    float seconds = 0.0f;
    for (FiniteTimeAction* a : list) {
        if (!a) continue;
        actions.pushBack(a);
        longest = std::max(longest, a->getDurationMicros());
        seconds = std::max(seconds, a->getDuration());
    }
    setDuration(seconds);
    durationMicros = longest;
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    finished.assign(actions.size(), false);
    for (FiniteTimeAction* a : actions) a->startWithTarget(t);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions.size(); ++i) {
        // The flags are empty until the first start, so stopping a spawn that hasn't started
        // leaves its parts alone.
        if (i < finished.size() && !finished[i]) actions[i]->stop();
    }
    // Marks every part as ended, so a second stop doesn't reach them again.
    finished.assign(actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (t >= 0.0f && t <= 1.0f) {
        updateAt(progressToMicros(t));
        return;
    }
    // An ease overshooting the ends: parts as long as the spawn follow the curve beyond its
    // ends, shorter parts wait at their own end (or start).
    for (size_t i = 0; i < actions.size() && target; ++i) {
        if (finished[i]) continue;
        if (actions[i]->getDurationMicros() == durationMicros) {
            actions[i]->update(t);
        } else {
            actions[i]->updateAt(t < 0.0f ? 0 : actions[i]->getDurationMicros());
        }
    }
}

void Spawn::progressTo(int64_t micros) {
    for (size_t i = 0; i < actions.size() && target; ++i) {
        if (finished[i]) continue;
        int64_t length = actions[i]->getDurationMicros();
        // With parts of 200 and 500, micros = 300 puts the first at 200 and stops it, while the
        // second goes to 300.
        actions[i]->updateAt(std::min(micros, length));
        if (!target) return;
        if (micros >= length) {
            // Flagged before the call, so if stopping the part leads to this spawn's own stop, the
            // part isn't stopped twice.
            finished[i] = true;
            actions[i]->stop();
        }
    }
}

}  // namespace engine
