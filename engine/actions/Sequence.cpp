#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& list) {
    int64_t total = 0;
    float seconds = 0.0f;
    for (FiniteTimeAction* a : list) {
        if (!a) continue;
        actions.pushBack(a);
        starts.push_back(total);
        total += a->getDurationMicros();
        seconds += a->getDuration();
    }
    setDuration(seconds);
    durationMicros = total;
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One part that can't be reversed makes the whole sequence irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current = 0;
    currentStarted = false;
}

void Sequence::stop() {
    if (currentStarted && current < actions.size()) actions[current]->stop();
    currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) { updateAt(progressToMicros(t)); }

void Sequence::progressTo(int64_t micros) {
    while (target && current < actions.size()) {
        FiniteTimeAction* part = actions[current];
        int64_t start = starts[current];
        int64_t length = part->getDurationMicros();
        if (!currentStarted) {
            // Started only when reached, so a relative part reads the state the earlier parts left
            // behind.
            part->startWithTarget(target);
            currentStarted = true;
        }
        // With parts of 300 and 200, micros = 350 ends the first and puts the second at 50.
        if (micros < start + length) {
            part->updateAt(std::max<int64_t>(0, micros - start));
            return;
        }
        part->updateAt(length);
        // A call-back may have stopped this sequence (its target is gone then).
        if (!target) return;
        part->stop();
        currentStarted = false;
        ++current;
    }
}

}  // namespace engine
