/*
 * Loads the help sheet, shows the tutorial layer and, on destruction, frees a wider set of sheets
 * than it loaded.
 */
#include "shell/TutorialsScene.h"

#include "engine/scene/Layer.h"
#include "shell/GameLogic.h"
#include "shell/SceneSheets.h"

TutorialsScene::TutorialsScene() { SceneSheets::load("comm_res/help_scene.plist"); }

TutorialsScene::~TutorialsScene() {
    // Base names without an extension, because releaseSheet derives both the .png and the .plist
    // from them.
    for (const char* sheet : {"comm_res/birds_0", "comm_res/help_scene", "comm_res/game_ui", "comm_res/weapon_0",
                              "comm_res/weapon_1", "comm_res/weapon_2", "comm_res/weapon_3", "comm_res/super_weapon"}) {
        SceneSheets::releaseSheet(sheet);
    }
}

bool TutorialsScene::init() {
    if (!Scene::init()) return false;
    engine::Layer* layer = GameLogic::createScreenLayer(SCENE_TUTORIAL);
    if (!layer) return false;
    addChild(layer);
    return true;
}
