/*
 * Configures glowing orange sparks that fly out in all directions and fade to transparent
 * near-white, with no set end.
 */
#include "field/ParticleBullet.h"

#include "field/ParticleParams.h"

ParticleBullet* ParticleBullet::create() { return engine::createParticleSystem<ParticleBullet>(PARTICLE_COUNT); }

bool ParticleBullet::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    ParticleParams p;
    p.life = 0.5f;
    p.lifeVar = 0.3f;
    p.angle = 90.0f;
    p.angleVar = 360.0f;
    p.speed = 60.0f;
    p.speedVar = 20.0f;
    p.startSize = 20.0f;
    p.startSizeVar = 10.0f;
    p.startColor = {0.9f, 0.4f, 0.1f, 1.0f};
    p.startColorVar = {0.1f, 0.1f, 0.1f, 0.0f};
    p.endColor = {0.9f, 0.9f, 0.9f, 0.0f};
    p.endColorVar = {0.2f, 0.2f, 0.2f, 0.0f};
    p.additive = true;
    // Must follow the base initialiser, which sets up the particles; 30 of them over a 0.5 s life
    // make 60 a second.
    p.applyTo(*this, count);
    return true;
}
