#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The endless flames of a burning bird (the bird sets the position variance to its size).
class ParticleCrazy : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 60;

    static ParticleCrazy* create();
    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
