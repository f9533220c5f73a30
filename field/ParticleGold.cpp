/*
 * Configures falling golden sparks with no set end, and offers them bare through create() or ready
 * to attach through createTrail().
 */
#include "field/ParticleGold.h"

#include "field/ParticleParams.h"

#include "engine/render/TextureCache.h"

ParticleGold* ParticleGold::create() { return engine::createParticleSystem<ParticleGold>(PARTICLE_COUNT); }

ParticleGold* ParticleGold::createTrail() {
    ParticleGold* trail = create();
    if (!trail) return nullptr;
    // The initialiser sets no texture, so a trail from plain create() still needs one.
    trail->setTexture(engine::TextureCache::getInstance()->addImage("comm_res/stars.png"));
    trail->setPosition(engine::Vec2{0.0f, 0.0f});
    return trail;
}

bool ParticleGold::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    ParticleParams p;
    p.life = 0.4f;
    p.lifeVar = 0.2f;
    p.angle = 90.0f;
    p.angleVar = 360.0f;
    p.speed = 100.0f;
    p.speedVar = 60.0f;
    // A light pull: over the 0.4 s mean life it lowers a spark by about 8 units.
    p.gravity = {0.0f, -100.0f};
    p.posVar = {15.0f, 15.0f};
    p.startSize = 10.0f;
    p.startSizeVar = 10.0f;
    p.startColor = {0.9f, 0.4f, 0.1f, 1.0f};
    p.startColorVar = {0.1f, 0.1f, 0.1f, 0.0f};
    p.endColor = {0.9f, 0.9f, 0.9f, 0.0f};
    p.endColorVar = {0.2f, 0.2f, 0.2f, 0.0f};
    p.additive = true;
    p.applyTo(*this, count);
    return true;
}
