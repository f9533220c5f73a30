#pragma once

#include "engine/scene/Layer.h"

// The main menu's layer; its buttons and panels come with the menu itself.
class MenuLayer : public engine::Layer {
public:
    static MenuLayer* create() { return engine::createAutoreleased<MenuLayer>(); }
    bool init() override;
};
