#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The endless falling leaves of the main menu, spread over the width just above the screen.
class ParticleLeaf : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 20;

    static ParticleLeaf* create();
    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
