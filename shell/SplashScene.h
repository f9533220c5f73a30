#pragma once

#include "engine/scene/Scene.h"

// The first scene, run once at start: the health advice. The three sheets it loads (prompts,
// achievement banners, the free-gold panel) are used on every screen and stay for the run.
class SplashScene : public engine::Scene {
public:
    static SplashScene* create() { return engine::createAutoreleased<SplashScene>(); }
    SplashScene();
    // Adds the SplashLayer; false when it cannot be built.
    bool init() override;

    // The sheets every screen relies on; a start straight into another scene loads them too.
    static void loadSharedSheets();
};
