#include "field/GameMainLayer.h"

#include "ccgamelibs/QMConfigManager.h"
#include "field/AnimalItem.h"
#include "field/Bullet.h"
#include "field/FieldRandom.h"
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

namespace {

// Takes element i out of a retained list, removes it from the layer with clean-up and drops
// the list's reference. The next element takes index i.
template <typename T>
void takeOut(engine::Node* layer, std::vector<T*>& list, size_t i) {
    T* object = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    layer->removeChild(object, true);
    object->release();
}

template <typename T>
void releaseAll(std::vector<T*>& list) {
    for (T* object : list) object->release();
    list.clear();
}

}  // namespace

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

    birds.reserve(128);
    bullets.reserve(64);
    nets.reserve(64);
    lights.reserve(8);

    bottomBarPicture = engine::Sprite::create("imgs/game_bottom_bar.png");
    if (!bottomBarPicture) bottomBarPicture = engine::Sprite::create();
    bottomBarPicture->retain();
    bottomBarPicture->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    bottomBarPicture->setPosition(winWidth * 0.5f, 0.0f);
    addChild(bottomBarPicture, 4);

    escapeRadius = winWidth * 3.0f * 0.25f;
    spreadAngle = 2.0f * std::acos(winHeight / (2.0f * escapeRadius));

    static const char* const backgrounds[] = {"imgs/game_bg_0.png", "imgs/game_bg_1.png", "imgs/game_bg_2.png"};
    const int map = data->currentMap;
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

GameMainLayer::~GameMainLayer() {
    releaseAll(birds);
    releaseAll(bullets);
    releaseAll(nets);
    releaseAll(lights);
    engine::safeRelease(bottomBarPicture);
}

void GameMainLayer::onEnter() {
    Layer::onEnter();
    schedule(&GameMainLayer::gameLoop, 0.05f);
}

void GameMainLayer::onExit() {
    unschedule(&GameMainLayer::gameLoop);
    Layer::onExit();
}

bool GameMainLayer::checkCollision(const engine::Vec2& p1, const engine::Size& s1, const engine::Vec2& p2,
                                   const engine::Size& s2, float k1, float k2) {
    const int w1 = static_cast<int>(s1.width * k1);
    const int h1 = static_cast<int>(s1.height * k1);
    const int w2 = static_cast<int>(s2.width * k2);
    const int h2 = static_cast<int>(s2.height * k2);
    const int left1 = static_cast<int>(p1.x - static_cast<float>(w1 / 2));
    const int bottom1 = static_cast<int>(p1.y - static_cast<float>(h1 / 2));
    const int left2 = static_cast<int>(p2.x - static_cast<float>(w2 / 2));
    const int bottom2 = static_cast<int>(p2.y - static_cast<float>(h2));
    return left1 < left2 + w2 && left2 < left1 + w1 && bottom1 < bottom2 + h2 && bottom2 < bottom1 + h1;
}

void GameMainLayer::gameLoop(float) {
    // 1. Formation clock: 8000 ticks are 400 s.
    if (tickCount >= 8000 && !formationMode) readyForQueneShow();
    tickCount += 1;

    // 2. Nets: an open net offers its power once to every live bird under it.
    for (size_t i = 0; i < nets.size();) {
        Net* net = nets[i];
        if (net->isCanRemove()) {
            takeOut(this, nets, i);
            continue;
        }
        if (net->catchReady) {
            const engine::Vec2& netPosition = net->getPosition();
            const engine::Size netSize = net->getContentSize();
            for (AnimalItem* bird : birds) {
                if (bird->isAnimalDead()) continue;
                if (checkCollision(netPosition, netSize, bird->getPosition(), bird->getAnimalSize(), 0.85f, 0.85f)) {
                    bird->catchByNet(net->netPower);
                }
            }
            net->catchReady = false;
        }
        ++i;
    }

    // 3. Lightning: one strike on every live bird in the band, never on the golden-egg bird.
    for (size_t i = 0; i < lights.size();) {
        Light* light = lights[i];
        if (light->ended) {
            takeOut(this, lights, i);
            continue;
        }
        if (light->strikeReady) {
            for (AnimalItem* bird : birds) {
                if (bird->isAnimalDead() || bird->kind == GOLDEN_EGG_KIND) continue;
                if (light->isInLightArea(bird->getPosition())) bird->catchAction(false);
            }
            light->strikeReady = false;
        }
        ++i;
    }

    // 4. Birds: move, note entering, remove the finished and those gone out of the field. A bird
    // born outside counts as gone only once it has been inside, except during a formation show.
    const float cx = winWidth / 2.0f, cy = winHeight / 2.0f;
    for (size_t i = 0; i < birds.size();) {
        AnimalItem* bird = birds[i];
        if (!bird->isAnimalDead()) bird->move();
        const bool outside = bird->isOutofScene(cx, cy, escapeRadius);
        if (!bird->hasEntered && !outside) bird->hasEntered = 1;
        if (bird->isCanRemove() || (outside && (bird->hasEntered || formationMode))) {
            takeOut(this, birds, i);
            birdCount -= 1;
            continue;
        }
        ++i;
    }

    // 5. Shots: the first bird under an active shot turns it into a net at the shot's place.
    for (size_t i = 0; i < bullets.size();) {
        Bullet* bullet = bullets[i];
        if (bullet->finished || bullet->isOutofScene()) {
            takeOut(this, bullets, i);
            continue;
        }
        if (bullet->active) {
            const engine::Vec2& shotPosition = bullet->getPosition();
            const engine::Size shotSize = bullet->getContentSize();
            bool hit = false;
            for (AnimalItem* bird : birds) {
                if (bird->isAnimalDead()) continue;
                if (checkCollision(shotPosition, shotSize, bird->getPosition(), bird->getAnimalSize(), 0.9f, 0.45f)) {
                    if (Net* net = Net::create(bullet->kind, bullet->level, true, 0.0f)) {
                        net->setPosition(shotPosition);
                        net->retain();
                        nets.push_back(net);
                        addChild(net, 3);
                    }
                    bullet->finished = true;
                    hit = true;
                    break;
                }
            }
            if (!hit) bullet->move();
        }
        ++i;
    }

    // 6. Spawning.
    if (formationMode) {
        if (birds.empty()) createAnimalQuene();
    } else {
        animalCountControl();
    }
}

void GameMainLayer::addNet(int kind, int level, float x, float y, float delay) {
    Net* net = Net::create(kind, level, true, delay);
    if (!net) return;
    net->setPosition(x, y);
    net->retain();
    nets.push_back(net);
    addChild(net, 3);
}

void GameMainLayer::addBullet(int kind, int level, float x, float y, float angle, float delay) {
    Bullet* bullet = Bullet::create(kind, level, x, y, angle, delay);
    if (!bullet) return;
    bullet->retain();
    bullets.push_back(bullet);
    addChild(bullet, 4);
}

void GameMainLayer::addLight(float x, float y, float angle) {
    Light* light = Light::create(x, y, angle);
    if (!light) return;
    light->setPosition(x, y);
    light->retain();
    lights.push_back(light);
    addChild(light, 4);
}

void GameMainLayer::addFlycoin(int value, const engine::Vec2& origin) {
    QMSoundEngine::playGameEffect("sound/effect_catch.mp3");
    const int multiplier = GameData::shareData()->goldMultiplier;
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
    std::vector<AnimalItem*> targets = birds;
    effect->attackMonster(targets);
}

void GameMainLayer::addNetByCount(int count, int kind, int level) {
    std::srand(static_cast<unsigned>(QMTools::qmGetMillisecond() / 1000) + fieldSeedOffset());
    for (int i = 0; i < count; ++i) {
        const double u1 = fieldUniform();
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
    bottomBarPicture->runAction(
        engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(winWidth * 0.5f, winHeight * -0.25f))));
}

void GameMainLayer::showBottomBar() {
    bottomBarPicture->stopAllActions();
    bottomBarPicture->runAction(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(winWidth * 0.5f, 0.0f))));
}
