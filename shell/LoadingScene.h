#pragma once

#include "engine/scene/Scene.h"
#include "shell/GameLogic.h"

class LoadingLayer;

// The loading screen between the menu or the room selection and the heavy scenes: its layer
// loads the next scene's sheets and switches to it. Releases the title picture when destroyed.
class LoadingScene : public engine::Scene {
public:
    static LoadingScene* create() { return engine::createAutoreleased<LoadingScene>(); }
    ~LoadingScene() override;
    bool init() override;

    // Hands the id to the loading layer; nothing when the layer is missing.
    void setNextSceneId(SCENE_ID id);

    // A child of this scene, not retained apart from that.
    LoadingLayer* loadingLayer = nullptr;
};
