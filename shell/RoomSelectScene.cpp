/*
 * Shows the map selection layer and keeps its sheet loaded while the scene lives; loading happens
 * in the constructor because init already builds the layer that follows.
 */
#include "shell/RoomSelectScene.h"

#include "menus/RoomSelectLayer.h"
#include "shell/SceneSheets.h"

RoomSelectScene::RoomSelectScene() { SceneSheets::load("comm_res/room_select_scene.plist"); }

RoomSelectScene::~RoomSelectScene() {
    SceneSheets::releasePicture("comm_res/room_select_scene.png");
    SceneSheets::releasePicture("imgs/menu_bg.png");
    SceneSheets::releaseFrames("comm_res/room_select_scene.plist");
}

bool RoomSelectScene::init() {
    if (!Scene::init()) return false;
    RoomSelectLayer* layer = RoomSelectLayer::create();
    if (!layer) return false;
    addChild(layer);
    return true;
}
