#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// A golden egg: swells, jumps twice and flies to the task layer's egg button, where it counts
// (GameScene::addAnEgg). An egg removed before it lands counts nothing.
class FlyEgg : public engine::Node {
public:
    static constexpr float FLIGHT_SPEED = 1000.0f;

    static FlyEgg* create(const engine::Vec2& position);
    bool init(const engine::Vec2& position);
    ~FlyEgg() override;

    void flyEndCallback();

    [[nodiscard]] static engine::Vec2 getTarget();
    [[nodiscard]] engine::Sprite* getSprite() const { return sprite; }

    bool arrived = false;

private:
    engine::RefPtr<engine::Sprite> sprite;
};
