/*
 * Wraps the loading layer in a scene and passes the next scene's id down to it; init must have
 * succeeded first, or the id is dropped.
 */
#include "shell/LoadingScene.h"

#include "shell/LoadingLayer.h"
#include "shell/SceneSheets.h"

LoadingScene::~LoadingScene() { SceneSheets::releasePicture("comm_res/title_en.png"); }

bool LoadingScene::init() {
    if (!Scene::init()) return false;
    loadingLayer = LoadingLayer::create();
    if (!loadingLayer) return false;
    addChild(loadingLayer);
    return true;
}

void LoadingScene::setNextSceneId(SCENE_ID id) {
    if (loadingLayer) loadingLayer->setNextSceneId(id);
}
