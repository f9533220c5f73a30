/*
 * Fires an instant action's effect from either step or updateAt, and the done flag drops repeats
 * until the next start.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    done = false;
}

void ActionInstant::step(float) { fire(); }

void ActionInstant::updateAt(int64_t) { fire(); }

void ActionInstant::fire() {
    if (done) return;
    // Set before the effect runs, so an effect that re-enters step cannot fire twice.
    done = true;
    update(1.0f);
}

}  // namespace engine
