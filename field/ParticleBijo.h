#pragma once

#include "engine/scene/ParticleSystemQuad.h"

// The burst of a net opening: 0.2 s of stars, placed at the screen centre when built (the net
// moves it to its own origin). Built in two steps: construct, then initWithTotalParticles.
class ParticleBijo : public engine::ParticleSystemQuad {
public:
    static constexpr int PARTICLE_COUNT = 150;

    // Sets the effect's fixed parameters; the texture is the user's to set.
    bool initWithTotalParticles(int count) override;
};
