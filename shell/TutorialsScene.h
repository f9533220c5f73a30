#pragma once

#include "engine/scene/Scene.h"

// The interactive tutorial. Loads the help sheet when built; the loading screen has loaded the
// rest. Releases every sheet of the tutorial when destroyed.
class TutorialsScene : public engine::Scene {
public:
    static TutorialsScene* create() { return engine::createAutoreleased<TutorialsScene>(); }
    TutorialsScene();
    ~TutorialsScene() override;
    // Adds the tutorial's layer (GameLogic::createScreenLayer); false when it cannot be built.
    bool init() override;
};
