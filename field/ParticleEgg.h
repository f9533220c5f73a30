#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The endless glitter around a golden egg.
class ParticleEgg : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 200;

    static ParticleEgg* create();
    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
