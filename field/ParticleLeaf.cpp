/*
 * Configures a slow, sparse fall of leaves in their own colours, sized and placed from the window
 * when it is built.
 */
#include "field/ParticleLeaf.h"

#include "field/ParticleParams.h"

#include "engine/app/Director.h"

ParticleLeaf* ParticleLeaf::create() { return engine::createParticleSystem<ParticleLeaf>(PARTICLE_COUNT); }

bool ParticleLeaf::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    ParticleParams p;
    p.life = 12.0f;
    p.lifeVar = 1.0f;
    p.angle = 90.0f;
    p.angleVar = 360.0f;
    p.speed = 100.0f;
    p.speedVar = 50.0f;
    p.gravity = {0.0f, -20.0f};
    p.radialAccel = 0.0f;
    p.radialAccelVar = 1.0f;
    p.tangentialAccel = 0.0f;
    p.tangentialAccelVar = 1.0f;
    // The half width on both sides of the centre covers the full width: at 800, leaves start
    // between 0 and 800.
    p.posVar = {win.width / 2.0f, 0.0f};
    p.startSize = 35.0f;
    p.startSizeVar = 10.0f;
    p.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    p.startColorVar = {0.0f, 0.0f, 0.0f, 0.0f};
    p.endColor = {1.0f, 1.0f, 1.0f, 1.0f};
    p.endColorVar = {0.0f, 0.0f, 0.0f, 0.0f};
    p.additive = false;
    p.applyTo(*this, count);
    // Starting 10 units above the top edge keeps new leaves from popping into view.
    setPosition(engine::Vec2{win.width / 2.0f, win.height + 10.0f});
    return true;
}
