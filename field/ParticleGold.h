#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The endless spark trail of a flying coin or egg.
class ParticleGold : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 30;

    static ParticleGold* create();
    // The trail with its star picture, at its owner's origin.
    static ParticleGold* createTrail();
    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
