/*
 * Configures slow additive flames that shift from red to orange and, with full end alpha, vanish
 * without fading.
 */
#include "field/ParticleCrazy.h"

#include "field/ParticleParams.h"

ParticleCrazy* ParticleCrazy::create() { return engine::createParticleSystem<ParticleCrazy>(PARTICLE_COUNT); }

bool ParticleCrazy::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    ParticleParams p;
    p.life = 0.6f;
    p.lifeVar = 0.3f;
    p.angle = 90.0f;
    p.angleVar = 360.0f;
    p.speed = 20.0f;
    p.speedVar = 10.0f;
    p.radialAccel = 0.0f;
    p.radialAccelVar = 1.0f;
    p.tangentialAccel = 0.0f;
    p.tangentialAccelVar = 1.0f;
    // Sizes run from 10 to 50, and the end size keeps its default, so a flame holds the size it
    // started with.
    p.startSize = 30.0f;
    p.startSizeVar = 20.0f;
    p.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    p.startColorVar = {0.0f, 0.0f, 0.0f, 0.1f};
    p.endColor = {0.8f, 0.3f, 0.1f, 1.0f};
    p.endColorVar = {0.0f, 0.0f, 0.0f, 0.0f};
    p.additive = true;
    p.applyTo(*this, count);
    return true;
}
