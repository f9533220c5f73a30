#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {
class ParticleSystemQuad;
}

// The fixed parameters of one of the game's particle effects (gravity emitter mode). Sizes and
// distances in design units, speeds in units per second, angles in degrees (90 = up); the
// emission rate is always the particle count over the life.
struct ParticleParams {
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float END_SIZE_EQUAL_TO_START = -1.0f;

    float duration = DURATION_INFINITY;
    float life = 0.0f, lifeVar = 0.0f;
    float angle = 90.0f, angleVar = 0.0f;
    float speed = 0.0f, speedVar = 0.0f;
    engine::Vec2 gravity;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    engine::Vec2 posVar;
    float startSize = 0.0f, startSizeVar = 0.0f;
    float endSize = END_SIZE_EQUAL_TO_START, endSizeVar = 0.0f;
    engine::Color4F startColor, startColorVar;
    engine::Color4F endColor, endColorVar;
    bool additive = false;

    // Sets every parameter on the system (already initialised with its particle count).
    void applyTo(engine::ParticleSystemQuad& system, int totalParticles) const;
};
