#pragma once

#include "engine/scene/Layer.h"
#include "shell/GameLogic.h"

#include <array>
#include <cstdint>
#include <functional>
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

    // What the hunt's sheets depend on: the chosen map and the weapon kinds 0 to 3 owned.
    struct HuntRecord {
        int32_t currentMap = 0;
        std::array<bool, 4> weaponOwned{};
    };
    // Reads the player record; installed by the start-up, which knows the record. Unset: map
    // 0 and the starting weapon only.
    static void setHuntRecordSource(std::function<HuntRecord()> source);

    int32_t nextSceneId = -1;
};
