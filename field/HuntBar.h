#pragma once

#include "engine/scene/Layer.h"

// A bar of the hunt's HUD as the game scene drives it. The HUD, which sits above the field,
// implements it, so the scene owns and moves its bars without knowing their classes.
class HuntBar : public engine::Layer {
public:
    // Slide out of sight and back; the scene calls each only when the bars change state.
    virtual void moveOut() = 0;
    virtual void moveIn() = 0;
    // The free one-shot super weapon of the prop, and the cannon back after its beam: the
    // bottom bar's business; any other bar ignores them.
    virtual void setOnceSuperWeapon() {}
    virtual void setWeaponBackAfterPowerRelease() {}
};
