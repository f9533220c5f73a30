#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// One coin of a reward: waits 1 s where it appeared, flies to the gold counter at 1000 units
// per second and only then credits `value` gold and power. A coin removed before it lands
// (the hunt is left) credits nothing.
class FlyCoin : public engine::Node {
public:
    static constexpr float WAIT_SECONDS = 1.0f;
    static constexpr float FLIGHT_SPEED = 1000.0f;

    static FlyCoin* create(const engine::Vec2& position, int value, bool noCredit);
    bool init(const engine::Vec2& position, int value, bool noCredit);
    ~FlyCoin() override;

    // Landing: sound, removal from the parent, then the credit (unless `noCredit`).
    void flyEndCallback();

    // The gold counter of the bottom bar for the current window size.
    [[nodiscard]] static engine::Vec2 getTarget();
    [[nodiscard]] engine::Sprite* getSprite() const { return sprite; }

    bool arrived = false;
    int32_t value = 0;
    bool noCredit = false;

private:
    engine::RefPtr<engine::Sprite> sprite;
};
