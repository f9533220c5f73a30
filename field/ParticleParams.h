#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/scene/ParticleSystemQuad.h"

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

// Gives a one-off burst its picture and place; its particles stay where they were emitted and
// it removes itself once they are gone.
void setUpBurst(engine::ParticleSystemQuad& burst, const char* textureFile, const engine::Vec2& position);

// A burst of effect kind T with its own particle count; null when it cannot be built.
template <typename T>
T* createBurst(const char* textureFile, const engine::Vec2& position) {
    T* burst = engine::createParticleSystem<T>(T::PARTICLE_COUNT);
    if (burst) setUpBurst(*burst, textureFile, position);
    return burst;
}
