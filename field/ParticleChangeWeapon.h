#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The flash of a weapon change: 0.2 s of growing stars, placed at the screen centre when built
// (the weapon moves it to its own origin). Built in two steps: construct, then
// initWithTotalParticles.
class ParticleChangeWeapon : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 100;

    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
