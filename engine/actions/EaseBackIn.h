#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// The BackIn curve over an inner action; reversed, it is the opposite curve over the reversed
// inner action.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return ActionEase::init(action, Curve::BackIn); }
    [[nodiscard]] EaseBackIn* clone() const override { return create(inner->clone()); }
    [[nodiscard]] ActionEase* reverse() const override;
};

}  // namespace engine
