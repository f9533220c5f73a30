#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function) { return createAutoreleased<CallFunc>(function); }

bool CallFunc::init(const std::function<void()>& f) {
    function = f;
    return true;
}

void CallFunc::update(float) {
    if (!function) return;
    // The call may stop this action and drop the last reference to it: call a copy.
    std::function<void()> call = function;
    call();
}

}  // namespace engine
