/*
 * Binds an action to its target and unbinds it on stop, keeping originalTarget so that
 * ActionManager::removeAction can still look up the entry.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* t) {
    originalTarget = t;
    target = t;
}

void Action::stop() { target = nullptr; }

}  // namespace engine
