#pragma once

#include "engine/scene/Scene.h"

// The main menu screen. Loads the menu sheet when built and releases the menu's pictures and
// frames when destroyed.
class MenuScene : public engine::Scene {
public:
    static MenuScene* create() { return engine::createAutoreleased<MenuScene>(); }
    MenuScene();
    ~MenuScene() override;
    // Adds the menu's layer (GameLogic::createScreenLayer); false when it cannot be built.
    bool init() override;
};
