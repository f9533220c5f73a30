#pragma once

#include "field/Weapon.h"

// Kind 3: a fan of `bulletCount` shots `spreadStep` degrees apart, 300 ms cool-down.
class SpreadShotWeapon : public Weapon {
public:
    static SpreadShotWeapon* create(int kind, int bulletCount, float spreadStep);
    bool init(int kind, int count, float step);

    // A touch below the muzzle or inside the cool-down is refused before anything is charged.
    bool fire(float x, float y) override;

    static constexpr int64_t COOL_DOWN_MS = 300;

    int32_t bulletCount = 3;
    float spreadStep = 30.0f;
};
