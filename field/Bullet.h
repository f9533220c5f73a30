#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// A shot flying straight from the muzzle. The field tick moves it, tests it against the birds
// and turns it into a net on the first hit (setting `finished`). A delayed shot stays invisible,
// still and untested at the muzzle until its delay has passed.
class Bullet : public engine::Node {
public:
    // Speed for a shot picture this wide: 25 per tick; wider pictures fly proportionally faster.
    static constexpr float BASE_SPEED = 25.0f;
    static constexpr float BASE_WIDTH = 37.0f;

    // Rotation as the barrel's: 0 straight up, clockwise positive.
    static Bullet* create(int kind, int level, float x, float y, float rotation, float delay);
    bool init(int kind, int level, float x, float y, float rotation, float delay);
    ~Bullet() override;

    // One tick of flight; nothing while inactive.
    void move();
    // End of the delay: visible, trailing sparks, active.
    void activeCallback();
    // Outside the screen rectangle (edges count as inside); never while inactive.
    [[nodiscard]] bool isOutofScene() const;
    // The shot picture's unscaled size: the shot's hit box.
    [[nodiscard]] engine::Size getContentSize() const;

    [[nodiscard]] engine::Sprite* getSprite() const { return sprite; }
    [[nodiscard]] float getSpeed() const { return speed; }
    [[nodiscard]] float getBulletRotation() const { return bulletRotation; }

    bool finished = false;
    int32_t kind = 0;
    int32_t level = 0;
    bool active = false;

private:
    void attachTrail();

    engine::RefPtr<engine::Sprite> sprite;
    float bulletRotation = 0.0f;  // the barrel's rotation (the node itself is not turned)
    float speed = BASE_SPEED;
    float x = 0.0f;
    float y = 0.0f;
};
