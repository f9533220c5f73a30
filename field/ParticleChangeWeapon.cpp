/*
 * Configures a short additive flash whose stars triple in size while turning black, centred on the
 * screen.
 */
#include "field/ParticleChangeWeapon.h"

#include "field/ParticleParams.h"

#include "engine/app/Director.h"

bool ParticleChangeWeapon::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    ParticleParams p;
    p.duration = 0.2f;
    p.life = 0.4f;
    p.lifeVar = 0.0f;
    p.angle = 90.0f;
    p.angleVar = 360.0f;
    // With no variance in speed or life, each star travels 240 x 0.4 = 96 units, so the flash
    // spreads as an even ring.
    p.speed = 240.0f;
    p.speedVar = 0.0f;
    p.startSize = 10.0f;
    p.startSizeVar = 0.0f;
    p.endSize = 30.0f;
    p.endSizeVar = 0.0f;
    p.startColor = {0.5f, 0.5f, 0.5f, 1.0f};
    p.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};
    p.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
    p.endColorVar = {0.0f, 0.0f, 0.0f, 0.0f};
    p.additive = true;
    p.applyTo(*this, count);
    setPosition(engine::Vec2{win.width / 2.0f, win.height / 2.0f});
    return true;
}
