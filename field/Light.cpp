/*
 * Shows a lightning beam and answers which points it hits. init() starts the sound and picture and
 * turns the origin and rotation into a line equation, which isInLightArea() then measures against.
 * The animation only decides when `ended` is set; the hit test does not depend on it.
 */
#include "field/Light.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMSoundEngine.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <numbers>
#include <vector>

Light* Light::create(float x, float y, float rotation) { return engine::createAutoreleased<Light>(x, y, rotation); }

bool Light::init(float originX, float originY, float rotation) {
    if (!Node::init()) return false;
    strikeReady = true;
    ended = false;
    x = originX;
    y = originY;
    beamRotation = rotation;
    QMSoundEngine::playGameEffect("sound/effect_laser.wav");

    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("light_0.png");
    if (!picture) return false;
    sprite = picture;
    // The bottom centre is the pivot, so the picture starts at the node's origin and turns about
    // it.
    sprite->setAnchorPoint(engine::Vec2{0.5f, 0.0f});
    sprite->setRotation(rotation);
    addChild(sprite);
    std::vector<engine::FiniteTimeAction*> steps;
    if (engine::Animation* animation = QMAnimationManager::getAnimationByName("light", 5, 0.15f)) {
        steps.push_back(engine::Animate::create(animation));
    }
    steps.push_back(engine::FadeOut::create(1.0f));
    // Runs last, so `ended` is set after the fade, even when no animation was found.
    steps.push_back(engine::CallFunc::create([this] { effectEndCallback(); }));
    sprite->runAction(engine::Sequence::create(steps));

    // Rotation 0 points up, hence 90 minus it. Rotation 45 from (100, 50) gives slope 1 and c =
    // -50.
    a = std::tan((90.0 - static_cast<double>(rotation)) / 180.0 * std::numbers::pi);
    b = -1.0;
    c = static_cast<double>(y) - a * static_cast<double>(x);
    return true;
}

Light::~Light() = default;

void Light::effectEndCallback() { ended = true; }

bool Light::isInLightArea(const engine::Vec2& p) const {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    if (p.x <= 0.0f || p.x >= win.width || p.y <= 0.0f || p.y >= win.height) return false;
    double px = p.x;
    double py = p.y;
    double along = a * px + b * py + c;
    // Point-to-line distance: on that line (200, 100) gives 50 / sqrt(2), about 35, within the
    // limit of 100 for a width of 800.
    double distance = std::sqrt(along * along / (a * a + b * b));
    return distance <= static_cast<double>(win.width) * 0.125;
}
