/*
 * Creates the BackOut ease and its reverse, a BackIn over the reversed inner action, or null when
 * that action has no reverse.
 */
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/EaseBackIn.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAutoreleased<EaseBackOut>(action); }

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = inner->reverse();
    return r ? static_cast<ActionEase*>(EaseBackIn::create(r)) : nullptr;
}

}  // namespace engine
