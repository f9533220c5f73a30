#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "hud/GoldenEggsLayer.h"
#include "widgets/PromptLayer.h"
#include "platform/AutoPlayer.h"
#include "progression/GameData.h"
#include "progression/TaskLayer.h"
#include "progression/TaskPanel.h"
#include "tests/support/HuntHarness.h"

#include <gtest/gtest.h>

namespace {

class AutoPlayerTasksTest : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        GameData::shareData()->achievements.fill(true);
        scene = runHunt();
        ASSERT_NE(scene, nullptr);
    }

    GameScene* scene = nullptr;
};

// An egg held is opened through the egg button, an egg picked and its gold taken, all by taps.
TEST_F(AutoPlayerTasksTest, OpensAHeldEggPicksOneAndTakesItsGold) {
    GameData::shareData()->eggCount = 1;
    scene->getTaskLayer()->datachangeHandler();
    platform::AutoPlayer bot(5u);
    bot.start();
    ASSERT_TRUE(stepUntil(12.0, [] { return GoldenEggsLayer::getOpenLayer() != nullptr; }));
    GoldenEggsLayer* game = GoldenEggsLayer::getOpenLayer();
    EXPECT_EQ(GameData::shareData()->eggCount, 0);
    game->retain();
    ASSERT_TRUE(stepUntil(8.0, [] { return GoldenEggsLayer::getOpenLayer() == nullptr; }));
    EXPECT_FALSE(game->isChoosing());
    const int reward = game->getRewardGold();
    game->release();
    const int64_t goldBefore = gold();
    stepSeconds(3.0);
    bot.stop();
    EXPECT_EQ(bot.getEggsOpened(), 1);
    EXPECT_EQ(gold(), goldBefore + reward);
}

// A message box left behind the egg game cannot be reached: the game is played first, then
// the box is closed.
TEST_F(AutoPlayerTasksTest, PlaysAnEggGameInFrontOfAMessageBoxThenClosesTheBox) {
    PromptLayer::showPrompt("behind", PROMPT_TOUCH_CLOSE, 0.0f);
    stepFrames(1);
    ASSERT_NE(GoldenEggsLayer::showEggLayer(), nullptr);
    platform::AutoPlayer bot(6u);
    bot.start();
    EXPECT_TRUE(stepUntil(10.0, [] { return GoldenEggsLayer::getOpenLayer() == nullptr; }));
    EXPECT_TRUE(stepUntil(5.0, [this] { return scene->getChildByTag(PromptLayer::PROMPT_TAG) == nullptr; }));
    bot.stop();
    EXPECT_EQ(bot.getEggsOpened(), 1);
}

// A flagged task is looked at: the card opens for a few seconds and closes again.
TEST_F(AutoPlayerTasksTest, ReadsAFlaggedTaskOnTheCardAndClosesIt) {
    platform::AutoPlayer bot(7u);
    bot.start();
    TaskPanel* card = scene->getTaskLayer()->getTaskPanel();
    ASSERT_TRUE(stepUntil(15.0, [card] { return card->isVisible(); }));
    EXPECT_NE(card->getTask(), nullptr);
    EXPECT_FALSE(scene->getTaskLayer()->getTaskMarker()->isVisible());
    EXPECT_TRUE(stepUntil(6.0, [card] { return !card->isVisible(); }));
    bot.stop();
    EXPECT_EQ(bot.getCardPeeks(), 1);
}

}  // namespace
