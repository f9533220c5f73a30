/*
 * Ties the room selection sheet to the scene's lifetime and fills the scene with the layer
 * GameLogic builds.
 */
#include "shell/RoomSelectScene.h"

#include "engine/scene/Layer.h"
#include "shell/GameLogic.h"
#include "shell/SceneSheets.h"

RoomSelectScene::RoomSelectScene() { SceneSheets::load("comm_res/room_select_scene.plist"); }

RoomSelectScene::~RoomSelectScene() {
    SceneSheets::releasePicture("comm_res/room_select_scene.png");
    // The constructor does not load this picture, but it is dropped here with the sheet.
    SceneSheets::releasePicture("imgs/menu_bg.png");
    SceneSheets::releaseFrames("comm_res/room_select_scene.plist");
}

bool RoomSelectScene::init() {
    if (!Scene::init()) return false;
    engine::Layer* layer = GameLogic::createScreenLayer(SCENE_ROOM_SELECT);
    if (!layer) return false;
    addChild(layer);
    return true;
}
