/*
 * Gives a test an isolated player record, English texts, the generated resources and a hunt on map
 * 0 with an empty, still field. SetUp loads the sheets the whole run shares and runHunt() adds
 * those of the hunt, so runHunt() needs SetUp to have run. TearDown ends the engine before it
 * undoes the settings SetUp changed.
 */
#include "tests/support/HuntHarness.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "platform/GameLifetime.h"
#include "progression/GameData.h"

#include <cstdlib>

void HuntTest::SetUp() {
    EngineTest::SetUp();
    // The hunt goes before the director, as in the game.
    testsupport::EngineHarness::lifetime().bringUp("hunt scene", [] { GameScene::releaseScene(); });
    sandbox = std::make_unique<SettingsSandbox>();
    savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
    engine::Application::getInstance()->setLanguageOverride("en");
    // The sheets of the whole run, as the splash loads them.
    for (const char* sheet : {"prompt_scene", "achieve_scene", "freegold"}) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string("comm_res/") + sheet +
                                                                                     ".plist"))
            << sheet;
    }
    // A fixed seed gives code that draws from std::rand the same sequence in each test.
    std::srand(1);
}

void HuntTest::TearDown() {
    // The engine goes first, while the sandbox folder and the search paths are still in place.
    EngineTest::TearDown();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    engine::Application::getInstance()->setLanguageOverride("");
    sandbox.reset();
}

GameScene* HuntTest::runHunt() {
    // The sheets of a hunt on map 0, as the loading screen loads them (the scene drops them).
    for (const char* sheet : {"birds_0", "birds_1", "birds_4", "weapon_0", "game_ui", "game_ui2", "super_weapon"}) {
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string("comm_res/") + sheet +
                                                                              ".plist")) {
            ADD_FAILURE() << sheet;
            return nullptr;
        }
    }
    GameScene* scene = GameScene::shareScene();
    if (!scene) return nullptr;
    engine::Director::getInstance()->runWithScene(scene);
    stepFrames(1);
    GameMainLayer* field = scene->getMainLayer();
    field->unschedule(&GameMainLayer::gameLoop);
    for (AnimalItem* bird : field->birds) field->removeChild(bird, true);
    field->birds.clear();
    std::vector<engine::Node*> waiting;
    // Birds that are children of the field but not in `birds` are gathered first, so removal does
    // not disturb the list being walked.
    for (engine::Node* child : field->getChildren())
        if (dynamic_cast<AnimalItem*>(child)) waiting.push_back(child);
    for (engine::Node* child : waiting) field->removeChild(child, true);
    // The count is 45 while `birds` is empty, so it must not be read as the number of birds on the
    // field.
    field->birdCount = 45;
    return scene;
}

int64_t HuntTest::gold() { return static_cast<int64_t>(GameData::shareData()->gold.getValue()); }
