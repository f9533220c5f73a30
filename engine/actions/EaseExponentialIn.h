#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// The ExponentialIn curve over an inner action; reversed, it is the opposite curve over the reversed
// inner action.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return ActionEase::init(action, Curve::ExponentialIn); }
    [[nodiscard]] EaseExponentialIn* clone() const override { return create(inner->clone()); }
    [[nodiscard]] ActionEase* reverse() const override;
};

}  // namespace engine
