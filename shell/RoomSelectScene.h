#pragma once

#include "engine/scene/Scene.h"

// The map selection screen. Loads its sheet when built and releases it, and the shared
// background picture, when destroyed.
class RoomSelectScene : public engine::Scene {
public:
    static RoomSelectScene* create() { return engine::createAutoreleased<RoomSelectScene>(); }
    RoomSelectScene();
    ~RoomSelectScene() override;
    // Adds the room selection's layer (GameLogic::createScreenLayer); false when it cannot be built.
    bool init() override;
};
