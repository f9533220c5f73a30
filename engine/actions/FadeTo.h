#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Changes the target's opacity from its value at the start to the given value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    bool init(float seconds, uint8_t opacity);
    [[nodiscard]] FadeTo* clone() const override { return create(duration, toOpacity); }
    [[nodiscard]] FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t toOpacity = 255;
    uint8_t fromOpacity = 255;
};

}  // namespace engine
