#pragma once

#include "engine/scene/Layer.h"

// The tutorial's layer; its steps come with the tutorial itself.
class TutorialsLayer : public engine::Layer {
public:
    static TutorialsLayer* create() { return engine::createAutoreleased<TutorialsLayer>(); }
    bool init() override;
};
