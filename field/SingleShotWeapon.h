#pragma once

#include "field/Weapon.h"

// Kinds 0, 1, 2: `bulletCount` shots from the muzzle, one after another 0.2 s apart, with a
// cool-down of bulletCount x 200 + 100 ms between accepted touches.
class SingleShotWeapon : public Weapon {
public:
    static SingleShotWeapon* create(int kind, int bulletCount);
    bool init(int kind, int count);

    // A touch below the muzzle or inside the cool-down is refused before anything is charged.
    bool fire(float x, float y) override;

    [[nodiscard]] int getBulletCount() const { return bulletCount; }
    [[nodiscard]] int64_t getCoolDownMs() const { return bulletCount * 200 + 100; }

    int32_t bulletCount = 1;
};
