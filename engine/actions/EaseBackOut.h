#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// The BackOut curve over an inner action; reversed, it is the opposite curve over the reversed
// inner action.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return ActionEase::init(action, Curve::BackOut); }
    [[nodiscard]] EaseBackOut* clone() const override { return create(inner->clone()); }
    [[nodiscard]] ActionEase* reverse() const override;
};

}  // namespace engine
