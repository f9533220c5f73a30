/*
 * Draws an egg's reward, keeps the egg moving while it waits and plays its opening. init fixes the
 * reward before the egg is touched and starts a first idle move; each idle sequence ends by
 * calling eggAction, which draws the next, so the motion feeds itself until stopAct cuts the
 * chain. An opening goes through startFlash, which stores the callback and plays the frames, to
 * flashEndCallback, which shows the gold and then runs that callback.
 */
#include "hud/GoldenEgg.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseExponentialOut.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/events/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "field/FieldRandom.h"
#include "field/ParticleEgg.h"

#include <string>

using namespace engine;

GoldenEgg* GoldenEgg::create() { return createAutoreleased<GoldenEgg>(); }

bool GoldenEgg::init() {
    if (!Node::init()) return false;
    // The remainder picks one of four steps: a draw of 7 leaves 3 and gives 3 * 50 + 50 = 200,
    // while a multiple of 4 gives the lowest reward, 50.
    reward = (fieldDraw(1000) % 4) * 50 + 50;

    Sprite* gold = Sprite::createWithSpriteFrameName("egg_gold.png");
    Sprite* egg = Sprite::createWithSpriteFrameName("egg_new_0.png");
    if (!gold || !egg) return false;
    goldSprite = gold;
    eggSprite = egg;
    const Size size = eggSprite->getContentSize();

    // The gold waits hidden behind the egg until flashEndCallback shows it.
    goldSprite->setVisible(false);
    goldSprite->setAnchorPoint(Vec2(0.5f, 0.0f));
    goldSprite->setPosition(0.0f, 0.2f * size.width);
    addChild(goldSprite);

    eggSprite->setAnchorPoint(Vec2(0.5f, 0.0f));
    eggSprite->setPosition(0.0f, 0.0f);
    addChild(eggSprite);
    // The egg stands with its bottom middle on the node's origin, so x runs to both sides of 0: a
    // picture 120 wide takes touches from -20 to 20, over its full height.
    touchRect = Rect(-size.width / 6.0f, 0.0f, size.width / 3.0f, size.height);

    // The stars are decoration: without them the egg still works, whereas a missing egg or gold
    // picture fails init.
    if (ParticleEgg* stars = ParticleEgg::create()) {
        if (Texture2D* texture = TextureCache::getInstance()->addImage("comm_res/stars.png"))
            stars->setTexture(texture);
        stars->setAutoRemoveOnFinish(true);
        stars->setPosition(0.0f, 0.3f * size.width);
        addChild(stars);
    }

    if (fieldUniform() < 0.5)
        sharkAction();
    else
        jumpAction();
    return true;
}

GoldenEgg::~GoldenEgg() = default;

bool GoldenEgg::containsWorldPoint(const Vec2& world) const {
    return touchRect.containsPoint(convertToNodeSpace(world));
}

bool GoldenEgg::onTouchBegan(Touch* touch) { return touch && containsWorldPoint(touch->getLocation()); }

void GoldenEgg::eggAction() {
    if (fieldUniform() < 0.5)
        sharkAction();
    else
        jumpAction();
}

void GoldenEgg::sharkAction() {
    if (!eggSprite) return;
    const auto wait = static_cast<float>(fieldUniform() * 2.0);
    auto turn = [](float angle) { return EaseExponentialOut::create(RotateBy::create(0.1f, angle)); };
    // The turns are relative and add up to 0 (15, 0, -15, 0, twice over), so the egg ends upright
    // and the next idle move starts from there. The eight turns take 0.8 seconds.
    eggSprite->runAction(Sequence::create(DelayTime::create(wait), turn(15.0f), turn(-15.0f), turn(-15.0f), turn(15.0f),
                                          turn(15.0f), turn(-15.0f), turn(-15.0f), turn(15.0f), DelayTime::create(2.0f),
                                          CallFunc::create([this]() { eggAction(); })));
}

void GoldenEgg::jumpAction() {
    if (!eggSprite) return;
    const auto wait = static_cast<float>(fieldUniform() * 1.5);
    // Two hops, 30 high, with no offset, so the egg lands where it started.
    eggSprite->runAction(Sequence::create(DelayTime::create(wait), JumpBy::create(0.7f, Vec2::ZERO, 30.0f, 2),
                                          CallFunc::create([this]() { eggAction(); })));
}

// Stopping the actions also drops the closing call to eggAction, so no further idle move follows.
// The rotation is reset because a wobble may be cut off in mid-turn.
void GoldenEgg::stopAct() {
    if (!eggSprite) return;
    eggSprite->setRotation(0.0f);
    eggSprite->stopAllActions();
}

void GoldenEgg::startFlash(std::function<void()> callback) {
    openCallback = std::move(callback);
    selectable = false;
    if (!eggSprite) return;
    // The idle moves must end before the flash starts: stopAct stops whatever runs on the egg, so
    // called later it would take the flash and its end call with it.
    stopAct();
    Animation* flash = QMAnimationManager::getAnimationByName("egg_new", FLASH_FRAMES, FLASH_FRAME_SECONDS);
    if (flash)
        eggSprite->runAction(
            Sequence::create(Animate::create(flash), CallFunc::create([this]() { flashEndCallback(); })));
    else
        // Without its frames the egg still opens, at once.
        flashEndCallback();
}

void GoldenEgg::flashEndCallback() {
    QMSoundEngine::playGameEffect("sound/effect_levelup.mp3");
    if (goldSprite) goldSprite->setVisible(true);
    const Vec2 place(-50.0f, 200.0f);
    if (Sprite* times = Sprite::createWithSpriteFrameName("num_x.png")) {
        // The sign is anchored at its right edge and the amount at its left, both on the same
        // point, so they meet there however many digits the reward has.
        times->setAnchorPoint(Vec2(1.0f, 0.5f));
        times->setPosition(place);
        addChild(times, 1, TIMES_TAG);
    }
    if (LabelAtlas* amount = LabelAtlas::create(std::to_string(reward), "comm_res/float_nums.png", 48, 48, '0')) {
        amount->setAnchorPoint(Vec2(0.0f, 0.5f));
        amount->setPosition(place);
        addChild(amount, 1, AMOUNT_TAG);
    }
    // Called once; the callback may end the game.
    std::function<void()> callback = std::move(openCallback);
    // A moved-from function holds an unspecified value, so the member is emptied by hand. The call
    // goes through the local, which stays valid even if the callback releases this egg.
    openCallback = nullptr;
    if (callback) callback();
}
