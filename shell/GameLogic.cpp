/*
 * Switches screens by id and remembers the current one. gotoSceneById builds or fetches the scene,
 * hands it to the director and then updates currentSceneId. gotoSceneFromLoading puts the loading
 * screen in between, whose layer later calls gotoSceneById itself. The scenes' contents come from
 * functions installed at start-up, so this code needs no knowledge of the menus or the hunt.
 */
#include "shell/GameLogic.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/TutorialsScene.h"

#include <map>

using namespace engine;

namespace {
GameLogic* instance = nullptr;

// Kept apart from the instance: installed once at start-up, they outlive releaseInstance().
GameLogic::HuntScene& huntScene() {
    static GameLogic::HuntScene hunt;
    return hunt;
}

std::map<SCENE_ID, std::function<Layer*()>>& screenLayerFactories() {
    static std::map<SCENE_ID, std::function<Layer*()>> factories;
    return factories;
}
}  // namespace

void GameLogic::setHuntScene(HuntScene hunt) { huntScene() = std::move(hunt); }

void GameLogic::setScreenLayerFactory(SCENE_ID id, std::function<Layer*()> factory) {
    // An empty function removes the entry, so createScreenLayer can call whatever it finds;
    // calling an empty std::function would throw.
    if (factory)
        screenLayerFactories()[id] = std::move(factory);
    else
        screenLayerFactories().erase(id);
}

Layer* GameLogic::createScreenLayer(SCENE_ID id) {
    auto found = screenLayerFactories().find(id);
    return found == screenLayerFactories().end() ? nullptr : found->second();
}

GameLogic* GameLogic::getInstance() {
    if (!instance) instance = new GameLogic();
    return instance;
}

// The next getInstance() starts afresh, with both scene ids back at -1.
void GameLogic::releaseInstance() {
    delete instance;
    instance = nullptr;
}

void GameLogic::gotoSceneById(SCENE_ID id) {
    if (id == currentSceneId) return;
    Scene* scene = nullptr;
    switch (id) {
        case SCENE_MENU: scene = MenuScene::create(); break;
        case SCENE_GAME:
            if (!huntScene().share) {
                log("GameLogic: no hunting scene installed");
                return;
            }
            scene = huntScene().share();
            break;
        case SCENE_ROOM_SELECT: scene = RoomSelectScene::create(); break;
        case SCENE_TUTORIAL: scene = TutorialsScene::create(); break;
        case SCENE_LOADING: scene = LoadingScene::create(); break;
        default: log("Unknown Scene ID!"); return;
    }
    // Leaves before currentSceneId changes, so the player stays on the old screen and can try
    // again.
    if (!scene) return;
    Director::getInstance()->replaceScene(scene);
    // currentSceneId still names the screen being left, so it must be updated after this test. On
    // the way from the hunt to the menu through loading it stays 2 until the final switch, and the
    // hunt is released then.
    if (currentSceneId == SCENE_GAME && huntScene().release) huntScene().release();
    currentSceneId = id;
}

void GameLogic::gotoSceneFromLoading(SCENE_ID id) {
    LoadingScene* scene = LoadingScene::create();
    if (!scene) return;
    Director::getInstance()->replaceScene(scene);
    scene->setNextSceneId(id);
}

void GameLogic::backToOriginScene() {
    // Never set (or not a screen): the menu, rather than leaving the player where they are.
    const bool known = originSceneId >= SCENE_MENU && originSceneId <= SCENE_LOADING;
    gotoSceneById(known ? static_cast<SCENE_ID>(originSceneId) : SCENE_MENU);
}
