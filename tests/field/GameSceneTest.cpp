#include "ccgamelibs/QMConfigManager.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"

#include "tests/field/FieldFixture.h"

#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class GameSceneTest : public FieldTest {};

TEST_F(GameSceneTest, TheFieldIsBuiltForTheWindowAndTheMap) {
    for (int map = 0; map < 3; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        GameData::shareData()->currentMap = map;
        engine::AudioEngine::getInstance()->setRecording(true);
        engine::AudioEngine::getInstance()->clearRequests();
        GameScene* scene = GameScene::shareScene();
        EXPECT_EQ(GameScene::shareScene(), scene) << "one shared scene";
        EXPECT_EQ(GameScene::getSharedScene(), scene);
        GameMainLayer* field = scene->getMainLayer();
        ASSERT_NE(field, nullptr);
        EXPECT_FLOAT_EQ(field->escapeRadius, 852);
        EXPECT_FLOAT_EQ(field->spreadAngle, 2 * std::acos(640.0f / 1704.0f));
        EXPECT_EQ(field->bottomBarPicture->getPosition(), engine::Vec2(568, 0));
        EXPECT_EQ(field->bottomBarPicture->getAnchorPoint(), engine::Vec2(0.5f, 0));
        EXPECT_EQ(field->bottomBarPicture->getLocalZOrder(), 4);
        const std::string background = "imgs/game_bg_" + std::to_string(map) + ".png";
        bool found = false;
        for (engine::Node* child : field->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite || child == field->bottomBarPicture || !sprite->getTexture()) continue;
            const std::string& path = sprite->getTexture()->getPath();
            found = found || (path.size() >= background.size() &&
                              path.compare(path.size() - background.size(), background.size(), background) == 0);
        }
        EXPECT_TRUE(found) << background;
        bool music = false;
        for (const engine::AudioRequest& r : engine::AudioEngine::getInstance()->getRequests()) {
            music =
                music || (r.kind == engine::AudioRequest::Kind::PlayMusic && r.path == "sound/bgm_map.mp3" && r.loop);
        }
        EXPECT_TRUE(music);
        GameScene::releaseScene();
        EXPECT_EQ(GameScene::getSharedScene(), nullptr);
    }
}

TEST_F(GameSceneTest, LeavingTheHuntReleasesItsSheets) {
    GameData* data = GameData::shareData();
    data->currentMap = 1;
    data->weaponOwned = {1, 0, 1, 0, 0};
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("comm_res/birds_2.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("comm_res/birds_3.plist"));
    GameScene::shareScene();
    GameScene::releaseScene();
    stepFrames(1);  // the autorelease pool lets go of the new scene after the frame
    for (const char* gone :
         {"birds_0", "birds_1", "birds_4", "birds_2", "weapon_0", "weapon_2", "game_ui", "game_ui2"}) {
        EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(std::string("comm_res/") + gone + ".plist")) << gone;
    }
    // Sheets of the other map, of weapons not owned and of the whole run stay.
    for (const char* kept :
         {"birds_3", "weapon_1", "weapon_3", "prompt_scene", "achieve_scene", "freegold", "super_weapon"}) {
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(std::string("comm_res/") + kept + ".plist")) << kept;
    }
    // The next visit, after the loading screen has loaded the sheets again, builds a new scene.
    for (const char* sheet :
         {"birds_0", "birds_1", "birds_4", "birds_2", "weapon_0", "weapon_2", "game_ui", "game_ui2"}) {
        ASSERT_TRUE(frames->addSpriteFramesWithFile(std::string("comm_res/") + sheet + ".plist"));
    }
    GameScene* again = GameScene::shareScene();
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again->getMainLayer(), nullptr);
}

}  // namespace

namespace {

class GameSceneConfigTest : public FieldTest {};

// Each new field counts a game with the configuration manager (which may then ask for a
// review or a share), until the player has taken the rating reward.
TEST_F(GameSceneConfigTest, EveryNewHuntCountsAGameUntilTheRatingRewardIsTaken) {
    // The manager is a shared instance, so the test measures the rise from this value instead of
    // assuming zero. From 5, two new fields give 7, and a third one after the rating still gives
    // 7.
    int32_t atStart = QMConfigManager::getInstance()->getGameCount();
    GameScene::shareScene();
    GameScene::releaseScene();
    GameScene::shareScene();
    GameScene::releaseScene();
    EXPECT_EQ(QMConfigManager::getInstance()->getGameCount(), atStart + 2);
    GameData::shareData()->hasRated = true;
    GameScene::shareScene();
    GameScene::releaseScene();
    EXPECT_EQ(QMConfigManager::getInstance()->getGameCount(), atStart + 2);
}

}  // namespace
