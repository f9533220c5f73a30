/*
 * Builds the ease and its reverse, which is null when the inner action has no reverse of its own.
 */
#include "engine/actions/EaseExponentialIn.h"

#include "engine/actions/EaseExponentialOut.h"

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialIn>(action);
}

ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* r = inner->reverse();
    return r ? static_cast<ActionEase*>(EaseExponentialOut::create(r)) : nullptr;
}

}  // namespace engine
