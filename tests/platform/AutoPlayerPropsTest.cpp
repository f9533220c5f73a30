/*
 * Runs the automatic player on a real hunt scene and checks that it folds the prop column, keeps
 * shooting and spends props that the record really loses. SetUp() builds the shared scene from the
 * game's resources and keeps its top and main layers. Each test then starts a bot with a fixed
 * seed, lets time pass and compares the bot's counters with the scene and GameData.
 */
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GameTopLayer.h"
#include "hud/SkillButton.h"
#include "platform/AutoPlayer.h"
#include "progression/GameData.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bot on the real hunt, watched from outside.
class AutoPlayerPropsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The old paths are saved before they are replaced, so TearDown() can put them back for
        // the tests that follow.
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
        engine::Application::getInstance()->setLanguageOverride("en");
        // The sheets are loaded before the scene is created, so its sprites find their frames.
        for (const char* sheet :
             {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist",
              "comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist", "comm_res/game_ui.plist",
              "comm_res/game_ui2.plist", "comm_res/weapon_0.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        GameData::shareData()->achievements.fill(true);
        GameScene* scene = GameScene::shareScene();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        top = scene->getTopLayer();
        field = scene->getMainLayer();
        stepFrames(1);
    }
    void TearDown() override {
        // The scene goes first, while the engine is still up. After this `top` and `field` must
        // not be used.
        GameScene::releaseScene();
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }
    void tapToggle() {
        // The toggle's position is relative to its menu, so the menu converts it to the screen
        // point for the tap.
        const engine::Vec2 at = top->getMenu()->convertToWorldSpace(top->getPropToggle()->getPosition());
        tap(at.x, at.y);
    }

    // As a member it is built before SetUp() and destroyed after TearDown(), so it spans the whole
    // test.
    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
    GameTopLayer* top = nullptr;
    GameMainLayer* field = nullptr;
};

TEST_F(AutoPlayerPropsTest, AColumnLeftOutIsFoldedAndTheHuntGoesOn) {
    tapToggle();
    stepSeconds(1.0);
    ASSERT_TRUE(top->isPropsOpen());
    platform::AutoPlayer bot(5u);
    bot.start();
    stepSeconds(3.0);
    EXPECT_FALSE(top->isPropsOpen()) << "folded within three seconds";
    for (SkillButton* button : top->getPropButtons()) EXPECT_FLOAT_EQ(button->getScaleX(), 0.0f);
    // And the hunt goes on.
    stepSeconds(20.0);
    EXPECT_GT(bot.getShotTaps(), 10);
    bot.stop();
}

TEST_F(AutoPlayerPropsTest, TheBotUsesPropsThroughTheColumnAndFoldsItAfter) {
    platform::AutoPlayer bot(11u);
    bot.start();
    GameData* data = GameData::shareData();
    // This is a copy, so it keeps the old counts while the bot spends props.
    const auto before = data->propCount;
    int64_t used = 0;
    // Long enough for a few turns (the first comes after 15 to 40 s, then every 25 to 70 s).
    for (int second = 0; second < 240 && used < 3; ++second) {
        // The counters are running totals, so the sum starts from zero each second. At the
        // slowest, three turns come at 40, 110 and 180 s, well inside 240.
        stepSeconds(1.0);
        used = 0;
        for (int i = 0; i < 5; ++i) used += bot.getPropUses(i);
    }
    ASSERT_GE(used, 3);
    // The column stays out at most 20 s after a use, then folds; the next turn waits 25 s more.
    stepSeconds(23.0);
    EXPECT_FALSE(top->isPropsOpen());
    EXPECT_FALSE(top->isPropButtonMoving());
    bot.stop();
    // What the bot counts is what the record spent, prop by prop.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(before[static_cast<size_t>(i)] - data->propCount[static_cast<size_t>(i)], bot.getPropUses(i)) << i;
}

}  // namespace
