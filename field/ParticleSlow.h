#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The endless frost of a frozen bird (the bird sets the position variance to its size).
class ParticleSlow : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 60;

    static ParticleSlow* create();
    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
