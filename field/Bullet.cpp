/*
 * Sets up a shot from the barrel's rotation and then carries it along a straight line, one step
 * per call of move. init arms the shot at once or, given a delay, hides the sprite and leaves the
 * arming to activeCallback; both ways attach the trail and set active. That flag gates move and
 * isOutofScene, so a waiting shot neither flies nor counts as gone.
 */
#include "field/Bullet.h"

#include "field/ParticleBullet.h"
#include "field/ParticleParams.h"

#include "ccgamelibs/QMTools.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <numbers>

Bullet* Bullet::create(int kind, int level, float x, float y, float rotation, float delay) {
    return engine::createAutoreleased<Bullet>(kind, level, x, y, rotation, delay);
}

bool Bullet::init(int shotKind, int shotLevel, float startX, float startY, float angle, float delay) {
    if (!Node::init()) return false;
    kind = shotKind;
    level = shotLevel;
    bulletRotation = angle;
    x = startX;
    y = startY;
    engine::Sprite* picture =
        engine::Sprite::createWithSpriteFrameName(QMTools::getFormattedString("bullet_%d_%d.png", kind, level));
    if (!picture) return false;
    sprite = picture;
    addChild(sprite);
    sprite->setRotation(angle);
    // A picture 74 wide gives 25 * (74 / 37) = 50 units per tick.
    speed = BASE_SPEED * (sprite->getContentSize().width / BASE_WIDTH);
    if (delay > 0.0f) {
        sprite->setOpacity(0);
        sprite->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                   engine::CallFunc::create([this] { activeCallback(); })));
    } else {
        attachTrail();
        active = true;
    }
    setPosition(x, y);
    return true;
}

Bullet::~Bullet() = default;

void Bullet::attachTrail() {
    // Free particles stay where they were emitted, so the trail hangs in the air behind the shot.
    if (ParticleBullet* trail = createBurst<ParticleBullet>("comm_res/stars.png", engine::Vec2{0.0f, 0.0f}))
        addChild(trail);
}

void Bullet::activeCallback() {
    sprite->setOpacity(255);
    attachTrail();
    active = true;
}

void Bullet::move() {
    if (!active) return;
    // The barrel counts clockwise from straight up, cos and sin anticlockwise from the x axis.
    // Rotation 0 becomes 90 degrees and moves the shot up; rotation 90 becomes 0 and moves it
    // right.
    double theta = (90.0 - static_cast<double>(bulletRotation)) * std::numbers::pi / 180.0;
    x += static_cast<float>(speed * std::cos(theta));
    y += static_cast<float>(speed * std::sin(theta));
    setPosition(x, y);
}

bool Bullet::isOutofScene() const {
    if (!active) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return x < 0.0f || y < 0.0f || x > win.width || y > win.height;
}

engine::Size Bullet::getContentSize() const { return sprite->getContentSize(); }
