/*
 * Creates the BackIn ease and its reverse, which is null when the inner action has none.
 * BackOut(t) equals 1 - BackIn(1 - t), so the pair mirrors exactly.
 */
#include "engine/actions/EaseBackIn.h"

#include "engine/actions/EaseBackOut.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAutoreleased<EaseBackIn>(action); }

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = inner->reverse();
    return r ? static_cast<ActionEase*>(EaseBackOut::create(r)) : nullptr;
}

}  // namespace engine
