/*
 * Loads the shared sheets on construction, before init adds the splash layer.
 */
#include "shell/SplashScene.h"

#include "shell/SceneSheets.h"
#include "shell/SplashLayer.h"

SplashScene::SplashScene() { loadSharedSheets(); }

bool SplashScene::init() {
    if (!Scene::init()) return false;
    SplashLayer* layer = SplashLayer::create();
    if (!layer) return false;
    addChild(layer);
    return true;
}

void SplashScene::loadSharedSheets() {
    for (const char* sheet :
         {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist"}) {
        // The result is not checked, so one failed sheet does not stop the rest.
        SceneSheets::load(sheet);
    }
}
