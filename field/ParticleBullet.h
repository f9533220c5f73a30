#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The endless spark trail of a shot.
class ParticleBullet : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 30;

    static ParticleBullet* create();
    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
