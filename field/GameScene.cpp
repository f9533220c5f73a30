/*
 * Builds the hunt out of four layers and keeps one shared instance of it. Bar factories have to be
 * installed first; shareScene() then runs init(), which creates and adds the layers in a fixed
 * order and gives up at the first one that fails. After that, requests for shots, nets, coins and
 * eggs pass to the layer that handles them, and one flag tracks whether the bars are in view.
 * Destroying the scene drops the hunt's pictures from the shared caches.
 */
#include "field/GameScene.h"

#include "field/GameMainLayer.h"
#include "progression/TaskLayer.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "progression/GameData.h"

#include <string>

namespace {

GameScene* sharedScene = nullptr;

struct BarFactories {
    std::function<HuntBar*()> top;
    std::function<HuntBar*()> bottom;
};

// Built on first use, so installing factories does not depend on the order in which source files
// initialise their statics.
BarFactories& barFactories() {
    static BarFactories factories;
    return factories;
}

// A sheet is a texture and its frame list under one stem: comm_res/birds_0 drops both
// comm_res/birds_0.png and comm_res/birds_0.plist.
void releaseSheet(const std::string& name) {
    engine::TextureCache::getInstance()->removeTextureForKey(name + ".png");
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
}

}  // namespace

GameScene* GameScene::shareScene() {
    if (!sharedScene) {
        // The pointer is set only after init() has finished, so getSharedScene() still gives null
        // while the layers are being built. If null comes back, the next call tries again.
        sharedScene = engine::createAutoreleased<GameScene>();
        // The autorelease pool gives up its own reference later; this one keeps the scene until
        // releaseScene().
        if (sharedScene) sharedScene->retain();
    }
    return sharedScene;
}

void GameScene::releaseScene() {
    // Cleared before the release so that nothing reached from the destructor finds a dying scene.
    GameScene* scene = sharedScene;
    sharedScene = nullptr;
    if (scene) scene->release();
}

GameScene* GameScene::getSharedScene() { return sharedScene; }

void GameScene::setBarFactories(std::function<HuntBar*()> top, std::function<HuntBar*()> bottom) {
    barFactories() = {std::move(top), std::move(bottom)};
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    const BarFactories& bars = barFactories();
    // Checked before any layer exists, as calling an empty std::function throws.
    if (!bars.top || !bars.bottom) {
        engine::log("GameScene: no bar factories installed; the hunt is not built");
        return false;
    }
    mainLayer = GameMainLayer::create();
    if (!mainLayer) return false;
    addChild(mainLayer, 0);
    topLayer = bars.top();
    if (!topLayer) return false;
    addChild(topLayer, 0);
    bottomLayer = bars.bottom();
    if (!bottomLayer) return false;
    addChild(bottomLayer, 0);
    taskLayer = TaskLayer::create();
    if (!taskLayer) return false;
    addChild(taskLayer, 0);
    return true;
}

GameScene::~GameScene() {
    // Another holder can keep this scene alive past releaseScene(), and a newer one may be shared
    // by now; the comparison leaves that one in place.
    if (sharedScene == this) sharedScene = nullptr;

    GameData* data = GameData::shareData();
    // A double reward ends with its hunt: its timer went with the top bar, and the multiplier
    // is not saved, so a later hunt would pay double for good.
    data->goldMultiplier = 1;
    releaseSheet("comm_res/birds_0");
    releaseSheet("comm_res/birds_1");
    releaseSheet("comm_res/birds_4");
    // Sheets 0, 1 and 4 go whatever the map is; map 2, for instance, also drops birds_3 here and
    // game_bg_2.png below.
    if (data->currentMap == 1) releaseSheet("comm_res/birds_2");
    if (data->currentMap == 2) releaseSheet("comm_res/birds_3");
    for (int kind = 0; kind <= 3; ++kind) {
        if (data->weaponOwned[static_cast<size_t>(kind)] >= 1) releaseSheet("comm_res/weapon_" + std::to_string(kind));
    }
    releaseSheet("comm_res/game_ui");
    releaseSheet("comm_res/game_ui2");
    engine::TextureCache::getInstance()->removeTextureForKey("imgs/game_bottom_bar.png");
    if (data->currentMap >= 0 && data->currentMap <= 2) {
        engine::TextureCache::getInstance()->removeTextureForKey("imgs/game_bg_" + std::to_string(data->currentMap) +
                                                                 ".png");
    }
}

void GameScene::addBullet(int kind, int level, float x, float y, float angle, float delay) {
    if (mainLayer) mainLayer->addBullet(kind, level, x, y, angle, delay);
}

void GameScene::addNet(int kind, int level, float x, float y, float delay) {
    if (mainLayer) mainLayer->addNet(kind, level, x, y, delay);
}

void GameScene::addNetByCount(int count) {
    if (mainLayer) mainLayer->addNetByCount(count, GameData::shareData()->bonusNetKind, 3);
}

void GameScene::addFlyCoin(int value, const engine::Vec2& at) {
    if (mainLayer) mainLayer->addFlycoin(value, at);
}

void GameScene::addAEffect(int kind, const engine::Vec2& at) {
    if (mainLayer) mainLayer->addAEffect(kind, at);
}

void GameScene::addAnEgg() {
    if (taskLayer) taskLayer->addAnEgg();
}

void GameScene::addLight(const engine::Vec2& at, float angle) {
    if (mainLayer) mainLayer->addLight(at.x, at.y, angle);
}

void GameScene::addFlyEgg(const engine::Vec2& at) {
    if (mainLayer) mainLayer->addFlyEgg(at);
}

void GameScene::setOnceSuperWeapon() {
    if (bottomLayer) bottomLayer->setOnceSuperWeapon();
}

void GameScene::setWeaponBackAfterPowerRelease() {
    if (bottomLayer) bottomLayer->setWeaponBackAfterPowerRelease();
}

void GameScene::hindBar() {
    // The flag flips at the call, not at the end of the slide, so a repeated call is ignored while
    // showBar() is accepted at once.
    if (!barsShown) return;
    if (mainLayer) mainLayer->hindBottomBar();
    if (topLayer) topLayer->moveOut();
    if (bottomLayer) bottomLayer->moveOut();
    if (taskLayer) taskLayer->moveOut();
    barsShown = false;
}

void GameScene::showBar() {
    if (barsShown) return;
    if (mainLayer) mainLayer->showBottomBar();
    if (topLayer) topLayer->moveIn();
    if (bottomLayer) bottomLayer->moveIn();
    if (taskLayer) taskLayer->moveIn();
    barsShown = true;
}
