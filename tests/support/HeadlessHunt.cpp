/*
 * Starts a hunt on the real resources without a window: it sets up the harness, swaps the null
 * backend for an SDL one with the chosen renderer, loads the sprite sheets and then runs the game
 * scene. The destructor ends the engine before it frees that backend.
 */
#include "tests/support/HeadlessHunt.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "platform/GameLifetime.h"
#include "tests/support/EngineHarness.h"

#include <cstdio>
#include <string>

namespace testsupport {

namespace {

// As many birds as a hunt ever has in the sky.
constexpr int FULL_SKY = 45;

}  // namespace

HeadlessHunt::HeadlessHunt(const char* program, engine::SdlBackendOptions::Renderer renderer,
                           const std::function<void()>& beforeScene) {
    using namespace engine;
    EngineHarness::setUp();
    FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
    Application::getInstance()->setLanguageOverride("en");
    SdlBackendOptions options;
    options.target = SdlBackendOptions::Target::Headless;
    options.renderer = renderer;
    std::string error;
    backend = SdlBackend::create(options, &error);
    if (!backend) std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    Director::getInstance()->setBackend(backend.get());
    // The sheets of the whole run and of a hunt on map 0, as the splash and the loading screen load them.
    for (const char* sheet :
         {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist",
          "comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist", "comm_res/game_ui.plist",
          "comm_res/game_ui2.plist", "comm_res/weapon_0.plist", "comm_res/super_weapon.plist"})
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    // Runs when the sheets are loaded but this constructor has not yet asked for the scene, so it
    // can change what the scene reads as it is built.
    if (beforeScene) beforeScene();
    scene = GameScene::shareScene();
    // Added after the engine's own steps, so tear-down releases the scene while the engine is
    // still up.
    EngineHarness::lifetime().bringUp("hunt scene", [] { GameScene::releaseScene(); });
    Director::getInstance()->runWithScene(scene);
}

HeadlessHunt::~HeadlessHunt() {
    // The director was given a plain pointer to the backend, so it must end before the backend is
    // freed.
    EngineHarness::tearDown();
    otherTargets.clear();
    backend.reset();
}

void HeadlessHunt::fillSky() {
    GameMainLayer* field = scene->getMainLayer();
    // The limit of 200 tries ends the loop even if birthAnimal() stops adding birds before the
    // count reaches 45.
    for (int guard = 0; field->birdCount < FULL_SKY && guard < 200; ++guard) field->birthAnimal();
}

}  // namespace testsupport
