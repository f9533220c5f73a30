/*
 * Copies a set of effect parameters onto a particle system, deriving the emission rate from
 * particle count and life, and prepares one-off bursts.
 */
#include "field/ParticleParams.h"

#include "engine/render/TextureCache.h"

void ParticleParams::applyTo(engine::ParticleSystemQuad& system, int totalParticles) const {
    system.setEmitterMode(engine::ParticleSystemQuad::Mode::GRAVITY);
    system.setDuration(duration);
    system.setLife(life);
    system.setLifeVar(lifeVar);
    system.setAngle(angle);
    system.setAngleVar(angleVar);
    system.setSpeed(speed);
    system.setSpeedVar(speedVar);
    system.setGravity(gravity);
    system.setRadialAccel(radialAccel);
    system.setRadialAccelVar(radialAccelVar);
    system.setTangentialAccel(tangentialAccel);
    system.setTangentialAccelVar(tangentialAccelVar);
    system.setPosVar(posVar);
    system.setStartSize(startSize);
    system.setStartSizeVar(startSizeVar);
    system.setEndSize(endSize);
    system.setEndSizeVar(endSizeVar);
    system.setStartColor(startColor);
    system.setStartColorVar(startColorVar);
    system.setEndColor(endColor);
    system.setEndColorVar(endColorVar);
    // A system of 60 particles with a life of 0.6 s emits 100 a second, about as many as die in
    // that time. Life must be set before this runs: its default of 0 would make the rate infinite.
    system.setEmissionRate(static_cast<float>(totalParticles) / life);
    system.setBlendAdditive(additive);
}

void setUpBurst(engine::ParticleSystemQuad& burst, const char* textureFile, const engine::Vec2& position) {
    burst.setTexture(engine::TextureCache::getInstance()->addImage(textureFile));
    burst.setPosition(position);
    burst.setPositionType(engine::ParticleSystemQuad::PositionType::FREE);
    burst.setAutoRemoveOnFinish(true);
}
