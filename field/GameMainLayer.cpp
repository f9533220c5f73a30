/*
 * Sets up the hunting field, drives it by a fixed tick, and offers the calls that put nets, shots,
 * beams, coins and effects on it. init must finish before the first tick, since it stores the
 * window size, the escape radius and the rules FieldStep works with. A tick moves the formation
 * clock, runs FieldStep over the shared lists and spawns last, so new birds first meet the step
 * one tick later. birdCount goes up in addAnimal and down in the birdRemoved rule, and the spawner
 * steers by it.
 */
#include "field/GameMainLayer.h"

#include "ccgamelibs/QMConfigManager.h"
#include "field/AnimalItem.h"
#include "field/Bullet.h"
#include "field/FieldRandom.h"
#include "field/FieldStep.h"
#include "field/FlyCoin.h"
#include "field/FlyEgg.h"
#include "field/FloatNum.h"
#include "field/Light.h"
#include "field/Net.h"
#include "field/SkillEffect.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTools.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"

#include <cmath>
#include <cstdlib>
#include <utility>

GameMainLayer* GameMainLayer::create() { return engine::createAutoreleased<GameMainLayer>(); }

bool GameMainLayer::init() {
    if (!Layer::init()) return false;
    GameData* data = GameData::shareData();
    // Every new hunt counts as a game and may bring a review or share request, until the
    // player has taken the rating reward.
    if (!data->hasRated) QMConfigManager::getInstance()->gameOverAndCheck();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    winWidth = win.width;
    winHeight = win.height;

    FieldStep::Rules rules;
    rules.netCovers = [](AnimalItem* bird, Net* net) { bird->catchByNet(net->netPower); };
    rules.beamStrikes = [](AnimalItem* bird) { bird->catchAction(false); };
    // Balances the increment in addAnimal; without it birdCount would only grow, and
    // animalCountControl would stop spawning once it passed 44.
    rules.birdRemoved = [this] { birdCount -= 1; };
    fieldStep.setRules(std::move(rules));
    birds.reserve(128);
    bullets.reserve(64);
    nets.reserve(64);
    lights.reserve(8);

    bottomBarPicture = engine::Sprite::create("imgs/game_bottom_bar.png");
    // An empty sprite replaces a picture that fails to load, so the bar calls can use the pointer
    // without a test.
    if (!bottomBarPicture) bottomBarPicture = engine::Sprite::create();
    bottomBarPicture->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    bottomBarPicture->setPosition(winWidth * 0.5f, 0.0f);
    addChild(bottomBarPicture, 4);

    escapeRadius = winWidth * 3.0f * 0.25f;
    // The angle at the field centre between two points of the escape circle whose chord passes
    // winHeight / 2 from the centre. At 1024 x 768 the radius is 768 and acos(384 / 768) is 60
    // degrees, so the angle is 120. acos needs winHeight to be at most twice the radius, which is
    // 1.5 times the width.
    spreadAngle = 2.0f * std::acos(winHeight / (2.0f * escapeRadius));

    static const char* const backgrounds[] = {"imgs/game_bg_0.png", "imgs/game_bg_1.png", "imgs/game_bg_2.png"};
    const int map = data->currentMap;
    // Any other map value would index past the array, so such a field gets no background.
    if (map >= 0 && map <= 2) {
        if (engine::Sprite* background = engine::Sprite::create(backgrounds[map])) {
            background->setPosition(winWidth * 0.5f, winHeight * 0.5f);
            addChild(background, 0);
        }
    }

    std::srand(static_cast<unsigned>(QMTools::qmGetMillisecond() / 1000) + fieldSeedOffset());
    QMSoundEngine::playBGM("sound/bgm_map.mp3", true);
    return true;
}

GameMainLayer::~GameMainLayer() = default;

void GameMainLayer::onEnter() {
    Layer::onEnter();
    schedule(&GameMainLayer::gameLoop, 0.05f);
}

void GameMainLayer::onExit() {
    // tickCount stops with the tick, so time outside the running scene doesn't bring the formation
    // show nearer.
    unschedule(&GameMainLayer::gameLoop);
    Layer::onExit();
}

bool GameMainLayer::checkCollision(const engine::Vec2& p1, const engine::Size& s1, const engine::Vec2& p2,
                                   const engine::Size& s2, float k1, float k2) {
    return FieldStep::checkCollision(p1, s1, p2, s2, k1, k2);
}

void GameMainLayer::gameLoop(float) {
    // Formation clock: 8000 ticks are 400 s.
    if (tickCount >= 8000 && !formationMode) readyForQueneShow();
    // Counts on during a show too, where formationMode keeps the show from starting twice;
    // createAnimalQuene sets it back to 0 at the end.
    tickCount += 1;

    // Nets, beams, birds and shots. A bird born outside counts as gone only once it has been
    // inside, except during a formation show.
    fieldStep.run(engine::Vec2(winWidth / 2.0f, winHeight / 2.0f), escapeRadius, formationMode);

    // Spawning.
    if (formationMode) {
        if (birds.empty()) createAnimalQuene();
    } else {
        animalCountControl();
    }
}

void GameMainLayer::addNet(int kind, int level, float x, float y, float delay) {
    fieldStep.addNet(kind, level, x, y, delay);
}

void GameMainLayer::addBullet(int kind, int level, float x, float y, float angle, float delay) {
    Bullet* bullet = Bullet::create(kind, level, x, y, angle, delay);
    if (!bullet) return;
    bullets.pushBack(bullet);
    addChild(bullet, 4);
}

void GameMainLayer::addLight(float x, float y, float angle) { fieldStep.addLight(x, y, angle); }

void GameMainLayer::addFlycoin(int value, const engine::Vec2& origin) {
    QMSoundEngine::playGameEffect("sound/effect_catch.mp3");
    const int multiplier = GameData::shareData()->goldMultiplier;
    // Each coin gets the plain value and the number shows the total: value 20 with multiplier 3
    // gives three coins of 20, each 20 right and 50 up from the last, and the number 60.
    for (int i = 0; i < multiplier; ++i) {
        engine::Vec2 at = origin + engine::Vec2(20.0f * static_cast<float>(i), 50.0f * static_cast<float>(i));
        if (FlyCoin* coin = FlyCoin::create(at, value, false)) addChild(coin, 4);
    }
    if (FloatNum* number = FloatNum::create(value * multiplier, 2.0f)) {
        number->setPosition(origin + engine::Vec2(40.0f, 0.0f));
        addChild(number, 0);
    }
}

void GameMainLayer::addAEffect(int kind, const engine::Vec2& at) {
    SkillEffect* effect = SkillEffect::create(kind, static_cast<int>(at.x), static_cast<int>(at.y), 0.1f, 0.8f);
    if (!effect) return;
    addChild(effect, 0);
    // A copy: the attack may not see birds added or removed while it runs.
    std::vector<AnimalItem*> targets = birds.pointers();
    effect->attackMonster(targets);
}

void GameMainLayer::addNetByCount(int count, int kind, int level) {
    std::srand(static_cast<unsigned>(QMTools::qmGetMillisecond() / 1000) + fieldSeedOffset());
    for (int i = 0; i < count; ++i) {
        const double u1 = fieldUniform();
        // x falls between 10% and 90% of the width, y below between 20% and 80% of the height.
        const float x = winWidth * 0.1f + winWidth * static_cast<float>(u1) * 0.8f;
        const double u2 = fieldUniform();
        const float y = static_cast<float>(winHeight * u2 * 0.6 + winHeight * 0.2);
        addNet(kind, level, x, y, static_cast<float>(i) * 0.1f);
    }
}

void GameMainLayer::addFlyEgg(const engine::Vec2& at) {
    QMSoundEngine::playGameEffect("sound/effect_catch.mp3");
    if (FlyEgg* egg = FlyEgg::create(at)) addChild(egg, 4);
}

// A new slide replaces one still running, so quick hide-and-show ends where the last call says.
void GameMainLayer::hindBottomBar() {
    bottomBarPicture->stopAllActions();
    // The anchor is the bottom edge, so in a window 768 high that edge moves to y = -192, which
    // hides a picture up to 192 high.
    bottomBarPicture->runAction(
        engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(winWidth * 0.5f, winHeight * -0.25f))));
}

void GameMainLayer::showBottomBar() {
    bottomBarPicture->stopAllActions();
    bottomBarPicture->runAction(
        engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(winWidth * 0.5f, 0.0f))));
}
