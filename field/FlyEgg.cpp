/*
 * Shows an egg at a given place, plays a short flourish and flies it to a fixed spot on the
 * screen. init chains these steps into one sequence on the node, and its last step,
 * flyEndCallback, reports the egg to the running hunt.
 */
#include "field/FlyEgg.h"

#include "field/GameScene.h"
#include "field/ParticleGold.h"

#include "ccgamelibs/QMSoundEngine.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"

#include <cmath>

FlyEgg* FlyEgg::create(const engine::Vec2& position) { return engine::createAutoreleased<FlyEgg>(position); }

engine::Vec2 FlyEgg::getTarget() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // In a 1024 x 768 window this is (70, 300).
    return engine::Vec2{win.width * 0.068359375f, win.height * 0.390625f};
}

bool FlyEgg::init(const engine::Vec2& position) {
    if (!Node::init()) return false;
    arrived = false;
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("egg_0.png");
    if (!picture) return false;
    sprite = picture;
    // The sequence scales the node, not this sprite, and the two factors multiply: the picture
    // peaks at 0.3 * 1.8 = 0.54 and settles at 0.3.
    sprite->setScale(0.3f);
    addChild(sprite);

    engine::Vec2 target = getTarget();
    double dx = static_cast<double>(target.x) - position.x;
    double dy = static_cast<double>(target.y) - position.y;
    auto flight = static_cast<float>(std::sqrt(dx * dx + dy * dy) / FLIGHT_SPEED);
    setPosition(position);
    // The jump has no net displacement, so the egg leaves from the position the flight time was
    // measured from. The steps before the flight take 1.2 s; a target 600 units away adds 0.6 s.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.8f), engine::ScaleTo::create(0.4f, 1.0f),
                                       engine::JumpBy::create(0.4f, engine::Vec2{0.0f, 0.0f}, 20.0f, 2),
                                       engine::MoveTo::create(flight, target),
                                       engine::CallFunc::create([this] { flyEndCallback(); })));

    if (ParticleGold* trail = ParticleGold::createTrail()) addChild(trail);
    return true;
}

FlyEgg::~FlyEgg() = default;

void FlyEgg::flyEndCallback() {
    QMSoundEngine::playGameEffect("sound/effect_egg.wav");
    arrived = true;
    // Held across both the scene's count and the removal, which drops the parent's reference.
    retain();
    // Only a live hunt counts the egg; a landing never builds a new scene.
    if (GameScene* scene = GameScene::getSharedScene()) scene->addAnEgg();
    removeFromParentAndCleanup(true);
    release();
}
