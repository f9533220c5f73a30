#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Wraps an action and reshapes its progress with a curve; same duration as the inner action.
// Every curve maps 0 to 0 and 1 to 1 exactly; the back curves overshoot in between.
class ActionEase : public ActionInterval {
public:
    enum class Curve { BackIn, BackOut, ExponentialIn, ExponentialOut };

    [[nodiscard]] static float apply(Curve curve, float t);

    bool init(ActionInterval* action, Curve curve);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return inner; }
    [[nodiscard]] Curve getCurve() const { return curve; }

    [[nodiscard]] ActionEase* clone() const override = 0;
    [[nodiscard]] ActionEase* reverse() const override = 0;

protected:
    RefPtr<ActionInterval> inner;
    Curve curve = Curve::BackIn;
};

}  // namespace engine
