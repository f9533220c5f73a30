/*
 * Shows the menu layer and owns its pictures' lifetime: the constructor loads the sheet, so its
 * frames exist before init builds the layer, and the destructor releases sheet, background and
 * title.
 */
#include "shell/MenuScene.h"

#include "engine/scene/Layer.h"
#include "shell/GameLogic.h"
#include "shell/SceneSheets.h"

MenuScene::MenuScene() { SceneSheets::load("comm_res/menu.plist"); }

MenuScene::~MenuScene() {
    SceneSheets::releasePicture("imgs/menu_bg.png");
    SceneSheets::releasePicture("comm_res/menu.png");
    SceneSheets::releasePicture("comm_res/title_en.png");
    SceneSheets::releaseFrames("comm_res/menu.plist");
}

bool MenuScene::init() {
    if (!Scene::init()) return false;
    engine::Layer* layer = GameLogic::createScreenLayer(SCENE_MENU);
    if (!layer) return false;
    addChild(layer);
    return true;
}
