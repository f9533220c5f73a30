/*
 * Passes the current target to a stored function when the action fires; without a function or a
 * target it does nothing.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createAutoreleased<CallFuncN>(function);
}

bool CallFuncN::init(const std::function<void(Node*)>& f) {
    function = f;
    return true;
}

void CallFuncN::update(float) {
    if (!function || !target) return;
    // Called through a copy, since the callee may release this action and the stored function with
    // it.
    std::function<void(Node*)> call = function;
    call(target);
}

}  // namespace engine
