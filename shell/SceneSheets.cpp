/*
 * Passes loads and releases to the two engine caches, where pictures and frame lists are kept
 * apart and so are released separately.
 */
#include "shell/SceneSheets.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;

bool SceneSheets::load(const std::string& plist) {
    return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

// Takes the path without extension, unlike load: "comm_res/game_ui" releases game_ui.png and
// game_ui.plist.
void SceneSheets::releaseSheet(const std::string& base) {
    releasePicture(base + ".png");
    releaseFrames(base + ".plist");
}

void SceneSheets::releasePicture(const std::string& file) { TextureCache::getInstance()->removeTextureForKey(file); }

void SceneSheets::releaseFrames(const std::string& plist) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}
