#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Blinks the target `times` times over the duration: each blink shows the first half of its
// slice hidden and the second half shown. The visibility at the start is restored at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float seconds, int times);
    bool init(float seconds, int times);
    [[nodiscard]] Blink* clone() const override { return create(duration, times); }
    [[nodiscard]] Blink* reverse() const override { return create(duration, times); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int times = 1;
    bool originalVisible = true;
};

}  // namespace engine
