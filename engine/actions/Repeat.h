#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action `times` times back to back; leftover time of one round starts the next.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    [[nodiscard]] Repeat* clone() const override;
    [[nodiscard]] Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return inner; }

protected:
    void progressTo(int64_t micros) override;

private:
    RefPtr<FiniteTimeAction> inner;
    unsigned times = 0;
    unsigned round = 0;
    bool innerStarted = false;
};

}  // namespace engine
