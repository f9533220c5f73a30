/*
 * Builds the ease and its reverse here, not in the header, as each of the two classes creates the
 * other.
 */
#include "engine/actions/EaseExponentialOut.h"

#include "engine/actions/EaseExponentialIn.h"

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialOut>(action);
}

ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = inner->reverse();
    return r ? static_cast<ActionEase*>(EaseExponentialIn::create(r)) : nullptr;
}

}  // namespace engine
