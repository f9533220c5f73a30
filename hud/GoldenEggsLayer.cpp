/*
 * Runs the egg game on three flags: choosing, opened and settled. The touch that picks an egg ends
 * choosing and starts the chain waveHammer, waveEndCallback, the egg's own flash and
 * selectEggCallback, which sets opened; touches in between are taken without effect. The next
 * touch pays the gold and removes the layer. From the end of init until the game is settled,
 * GameData can ask owed() what the game still has to give, and onExit settles a game that leaves
 * early.
 */
#include "hud/GoldenEggsLayer.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "hud/GoldenEgg.h"
#include "progression/GameData.h"

#include <algorithm>
#include <cstdint>

using namespace engine;

namespace {

constexpr const char* SHEET = "comm_res/egg_new.plist";
constexpr const char* SHEET_PICTURE = "comm_res/egg_new.png";

}  // namespace

GoldenEggsLayer* GoldenEggsLayer::showEggLayer() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running || running->getChildByTag(LAYER_TAG)) return nullptr;
    GoldenEggsLayer* layer = create();
    if (!layer) return nullptr;
    running->addChild(layer, Z_ORDER, LAYER_TAG);
    return layer;
}

// Asking does not create a director, and another kind of node under the same tag yields null
// through the cast.
GoldenEggsLayer* GoldenEggsLayer::getOpenLayer() {
    Director* director = Director::getInstanceIfExists();
    Scene* running = director ? director->getRunningScene() : nullptr;
    return running ? dynamic_cast<GoldenEggsLayer*>(running->getChildByTag(LAYER_TAG)) : nullptr;
}

GoldenEggsLayer* GoldenEggsLayer::create() { return createAutoreleased<GoldenEggsLayer>(); }

// The frames are loaded here because init builds the eggs from them by name.
GoldenEggsLayer::GoldenEggsLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET); }

GoldenEggsLayer::~GoldenEggsLayer() {
    // The function registered in init captures this layer, so it must not outlive it. This covers
    // a layer destroyed without passing through onExit.
    if (GameData* data = GameData::loadedData()) data->clearOwed(this);
    TextureCache::getInstance()->removeTextureForKey(SHEET_PICTURE);
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
}

bool GoldenEggsLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // Both sides follow the window's width: at 1024 wide the strip is 800 by about 253. Its centre
    // lies at 35 percent of the window's height.
    const Size stripSize(800.0f * win.width / 1024.0f, 190.0f * win.width / 768.0f);
    LayerColor* shade = LayerColor::create(Color4B(20, 20, 20, 160), stripSize.width, stripSize.height);
    if (!shade) return false;
    strip = shade;
    strip->setPosition(0.5f * win.width - 0.5f * stripSize.width, 0.35f * win.height - 0.5f * stripSize.height);
    addChild(strip);

    for (int i = 0; i < EGG_COUNT; ++i) {
        GoldenEgg* egg = GoldenEgg::create();
        if (!egg) return false;
        // The eggs stand at 0.2, 0.4, 0.6 and 0.8 of the strip's width, so at 160, 320, 480 and
        // 640 on a strip 800 wide.
        egg->setPosition(0.2f * static_cast<float>(i + 1) * stripSize.width, 0.13f * stripSize.height);
        strip->addChild(egg);
        eggs.pushBack(egg);
    }

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The egg button takes the egg as the game opens: from here on the record owes it back.
    GameData::shareData()->setOwed(this, [this] { return owed(); });
    return true;
}

// The order of the tests matters: a settled game owes nothing, even though pickedEgg is still set.
// A multiplier below 1 counts as 1, and the product is taken in 64 bits so it can't overflow: 150
// gold at a multiplier of 2 gives 300.
GameData::Owed GoldenEggsLayer::owed() const {
    if (settled) return {};
    if (!pickedEgg) return {.eggs = 1};
    const int multiplier = std::max(1, static_cast<int>(GameData::shareData()->goldMultiplier));
    return {.gold = int64_t{rewardGold} * multiplier};
}

void GoldenEggsLayer::onExit() {
    // After a closing touch the game is settled already, so this does nothing and the gold isn't
    // paid twice.
    settle();
    Layer::onExit();
}

bool GoldenEggsLayer::onTouchBegan(Touch* touch, Event* event) {
    if (choosing) {
        for (GoldenEgg* egg : eggs) {
            if (!egg->isSelectable() || !egg->onTouchBegan(touch)) continue;
            pickedEgg = egg;
            rewardGold = egg->getReward();
            // Cleared before the hammer starts, so no second egg can be picked while the first
            // opens. The reward is already stored by now, ready for owed().
            choosing = false;
            waveHammer();
            break;
        }
    } else if (opened && !settled) {
        // Set before the layer is removed, because the removal leads to onExit and settle(), which
        // would otherwise pay as well.
        settled = true;
        // Paid from here on by the coins, as every catch is.
        GameData::shareData()->clearOwed(this);
        const Size win = Director::getInstance()->getWinSize();
        if (GameScene* scene = GameScene::getSharedScene()) {
            scene->addFlyCoin(rewardGold, Vec2(0.5f * win.width, 0.5f * win.height));
        } else {
            // No field to fly over: the gold is paid as it stands.
            GameData* data = GameData::shareData();
            data->addMoney(rewardGold * std::max(1, static_cast<int>(data->goldMultiplier)));
        }
        // Removal may drop the last reference to this layer while its own method still runs, so it
        // is held until the removal is done.
        retain();
        removeFromParentAndCleanup(true);
        release();
    }
    // Every touch is taken, so none reaches the hunt.
    return true;
}

void GoldenEggsLayer::waveHammer() {
    if (!pickedEgg) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    // Lifts the egg over its neighbours, and with it the hammer, which is its child.
    pickedEgg->setLocalZOrder(1000);
    pickedEgg->stopAct();
    Sprite* hammer = Sprite::createWithSpriteFrameName("hammer.png");
    // Without the hammer's picture the egg opens at once, so the game can't get stuck between
    // choosing and opened.
    if (!hammer) {
        waveEndCallback();
        return;
    }
    const Size egg = pickedEgg->getEggSprite()->getContentSize();
    hammer->setAnchorPoint(Vec2(0.5f, 0.0f));
    hammer->setScale(0.7f);
    hammer->setPosition(0.4f * egg.width, 0.5f * egg.height);
    hammer->setRotation(45.0f);
    pickedEgg->addChild(hammer, 2);
    // The hammer turns about its lower end, from 45 to -45 degrees in 0.3 seconds. The egg starts
    // to crack at the end of the swing, while the hammer fades.
    hammer->runAction(Sequence::create(RotateTo::create(0.3f, -45.0f),
                                       CallFunc::create([this]() { waveEndCallback(); }), FadeOut::create(0.5f)));
}

void GoldenEggsLayer::waveEndCallback() {
    if (pickedEgg) pickedEgg->doEggFlashAction(this, &GoldenEggsLayer::selectEggCallback);
}

void GoldenEggsLayer::selectEggCallback() { opened = true; }

void GoldenEggsLayer::settle() {
    if (settled) return;
    // Read before settled is set, since owed() returns nothing afterwards.
    const GameData::Owed due = owed();
    settled = true;
    GameData* data = GameData::shareData();
    // The debt is withdrawn before the record changes; otherwise the save below would count it on
    // top of what is paid here.
    data->clearOwed(this);
    if (due.eggs > 0) {
        data->eggCount = GameData::saturatingAdd(data->eggCount, due.eggs);
        data->dataChanged();
    } else {
        // What the closing touch would have paid, one coin or two under double reward.
        data->addMoney(static_cast<int>(std::min<int64_t>(due.gold, INT32_MAX)));
    }
    data->saveNecessaryData();
}
