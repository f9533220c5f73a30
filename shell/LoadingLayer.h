#pragma once

#include "engine/scene/Layer.h"
#include "shell/GameLogic.h"

#include <string>
#include <vector>

// The loading page: the title and a localized "loading" text. Half a second after it is told
// the next scene it loads that scene's sheets in one step, then switches to it; the delay lets
// the page be drawn before the frame that blocks on loading.
class LoadingLayer : public engine::Layer {
public:
    static LoadingLayer* create() { return engine::createAutoreleased<LoadingLayer>(); }
    bool init() override;

    void setNextSceneId(SCENE_ID id);
    void loadingRes(float dt);

    // The sheets the scene `id` needs, in loading order; for the hunt they follow the record's
    // map and owned weapons. Empty for every other scene.
    [[nodiscard]] static std::vector<std::string> sheetsForScene(int32_t id);

    int32_t nextSceneId = -1;
};
