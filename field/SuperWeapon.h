#pragma once

#include "field/Weapon.h"

// Kind 4, the lightning cannon: a touch charges the barrel (about 1.9 s of animation) and then
// asks the field for one beam. The prop's once-only mode (level 1, free) fires one beam, stops
// being ready and hands the cannon back to the previous weapon.
class SuperWeapon : public Weapon {
public:
    // Tag of the charge picture on the barrel.
    static constexpr int CHARGE_TAG = 65297;
    static constexpr int64_t COOL_DOWN_MS = 2000;

    static SuperWeapon* create(int kind);
    bool init(int kind);
    ~SuperWeapon() override;

    // Refused (nothing turns, nothing is charged) when not ready, below the weapon node or
    // within 1999 ms of the last accepted touch.
    bool fire(float x, float y) override;
    // The level never changes by the chooser's buttons.
    void levelUp() override {}
    void levelDow() override {}
    void resetWeapon() override {}
    // End of the charge: the beam, and in once-only mode the way back to the previous weapon.
    void fireCallback() override;

    // Once-only mode of the prop: level 1 (free).
    void setChangeable(bool value);
    [[nodiscard]] bool isChangeable() const { return changeable; }
    [[nodiscard]] bool isReady() const { return ready; }

    bool changeable = false;
    bool ready = true;

private:
    // This instance keeps the super-weapon sheet loaded.
    bool holdsSheet = false;
};
