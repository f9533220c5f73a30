#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// The ExponentialOut curve over an inner action; reversed, it is the opposite curve over the reversed
// inner action.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return ActionEase::init(action, Curve::ExponentialOut); }
    [[nodiscard]] EaseExponentialOut* clone() const override { return create(inner->clone()); }
    [[nodiscard]] ActionEase* reverse() const override;
};

}  // namespace engine
