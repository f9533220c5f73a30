/*
 * Builds the world the field tests run in and offers helpers to fill or empty it. SetUp loads the
 * real sheets first and then puts frames of known size over the bird frames, so hit boxes can be
 * worked out by hand. The helpers reach the hunt through the shared GameScene, which TearDown
 * releases so that the next test starts with a new one.
 */
#include "tests/field/FieldFixture.h"

#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"

#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void FieldTest::SetUp() {
    EngineTest::SetUp();
    sandbox = std::make_unique<SettingsSandbox>();
    // Has to come before the sheets, which are named by paths relative to this folder.
    engine::FileUtils::getInstance()->addSearchPath(FOWLNET_RESOURCES);
    // The sheets of the whole run and of the hunt, as the splash and loading screens load them.
    for (const char* sheet : {"prompt_scene", "achieve_scene", "freegold", "birds_0", "birds_1", "birds_4", "weapon_0",
                              "weapon_1", "weapon_2", "weapon_3", "game_ui", "game_ui2", "super_weapon"}) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string("comm_res/") + sheet +
                                                                                     ".plist"));
    }
    // Bird frames of known sizes replace the drawn ones.
    char name[64];
    for (int kind = 0; kind < BIRD_KIND_COUNT; ++kind) {
        const engine::Size size = birdSize(kind);
        for (int series = 0; series < 2; ++series) {
            int frames = series == 0 ? BIRD_KINDS[kind].flyFrames : BIRD_KINDS[kind].glideFrames;
            for (int i = 0; i < frames; ++i) {
                std::snprintf(name, sizeof name, "bird_%d_%d_%d.png", kind, series, i);
                registerFrame(name, static_cast<int>(size.width), static_cast<int>(size.height));
            }
        }
    }
    registerPicture("imgs/game_bottom_bar.png", 1136, 90);
    for (const char* bg : {"imgs/game_bg_0.png", "imgs/game_bg_1.png", "imgs/game_bg_2.png"})
        registerPicture(bg, 16, 16);
    // A fixed seed gives each test the same std::rand sequence, so a failure that hangs on chance
    // can be repeated.
    std::srand(1);
}

// The shared scene is made of engine objects, so it goes while the engine is still up. The sandbox
// goes last and stays in place while the other two shut down.
void FieldTest::TearDown() {
    GameScene::releaseScene();
    EngineTest::TearDown();
    sandbox.reset();
}

// Kind 3, for example, is 52 x 36. Both sides are even for any kind.
engine::Size FieldTest::birdSize(int kind) {
    return {static_cast<float>(40 + 4 * kind), static_cast<float>(30 + 2 * kind)};
}

void FieldTest::registerPicture(const char* name, int width, int height) {
    if (!engine::FileUtils::getInstance()->fullPathForFilename(name).empty()) return;
    engine::TextureCache::getInstance()->addImage(engine::Image(width, height), name);
}

void FieldTest::registerFrame(const char* name, int width, int height) {
    engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image(width, height));
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(
        texture, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

// The bird goes straight into an empty scene and not through addAnimal, so no field tick moves or
// counts it. `way` is an int because the header does not include the enum's declaration.
AnimalItem* FieldTest::addBird(int kind, float x, float y, int way, float angle, float speed) {
    engine::Scene* scene = runEmptyScene();
    AnimalItem* bird = AnimalItem::create(kind, 0.0f);
    bird->initMoveArgs(static_cast<MOVE_WAY>(way), x, y, speed);
    bird->setAngle(angle);
    scene->addChild(bird);
    return bird;
}

GameMainLayer* FieldTest::runField() {
    GameScene* scene = GameScene::shareScene();
    engine::Director::getInstance()->runWithScene(scene);
    return scene->getMainLayer();
}

GameMainLayer* FieldTest::runQuietField() {
    GameMainLayer* field = runField();
    field->unschedule(&GameMainLayer::gameLoop);
    clearBirds(field);
    // Must follow clearBirds, which sets the count to 0. At 45 the tick spawns nothing.
    field->birdCount = 45;
    return field;
}

AnimalItem* FieldTest::putBird(GameMainLayer* field, int kind, float x, float y, int way, float angle, float speed) {
    AnimalItem* bird = AnimalItem::create(kind, 0.0f);
    bird->initMoveArgs(static_cast<MOVE_WAY>(way), x, y, speed);
    bird->setAngle(angle);
    field->addAnimal(bird, 0.0f);
    return bird;
}

void FieldTest::clearBirds(GameMainLayer* field) {
    for (AnimalItem* bird : field->birds) field->removeChild(bird, true);
    field->birds.clear();
    // Delayed birds are already children of the field but not yet on its list, so they are found
    // by type. They are collected first because removeChild changes the list being walked.
    std::vector<engine::Node*> waiting;
    for (engine::Node* child : field->getChildren()) {
        if (dynamic_cast<AnimalItem*>(child)) waiting.push_back(child);
    }
    for (engine::Node* child : waiting) field->removeChild(child, true);
    field->birdCount = 0;
}
