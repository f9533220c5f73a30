/*
 * Runs the task card, its marker and hint bubble, and the egg and free gold buttons inside a live
 * hunt, advancing time with stepSeconds. Catches change GameData and call dataChanged, which
 * updates the running task's count; the panel's one-second tick then decides whether the task is
 * done or failed. A finished task pays its gold as FlyCoin nodes on the main layer, or directly
 * when there is no hunt, and the six-second wait begins again. Panel and layer are GameData
 * listeners, so they must be unregistered when the hunt goes away.
 */
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GoldenEggsLayer.h"
#include "progression/GameData.h"
#include "progression/GameTask.h"
#include "progression/TaskLayer.h"
#include "progression/TaskPanel.h"
#include "shell/PlatformHandler.h"
#include "tests/support/HuntHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The three pointers are borrowed from the running hunt. A test that replaces the scene must not
// use them afterwards.
class TaskLayerTest : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        scene = runHunt();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(scene, nullptr);
        layer = scene->getTaskLayer();
        ASSERT_NE(layer, nullptr);
        panel = layer->getTaskPanel();
    }
    // Lets the first six seconds pass and puts `task` on the card in place of the drawn one.
    GameTask* startTask(int kind, int difficulty, int type) {
        // The wait lets the countdown finish first, so the drawn task is already in place and gets
        // replaced. Use the returned pointer only while the panel still holds the task; the panel
        // drops it on completion or failure.
        stepSeconds(6.0);
        GameTask* task = GameTask::create(kind, difficulty, type, 0);
        panel->startTask(task);
        return task;
    }
    // Counts `n` catches of `kind` the way a caught bird does.
    static void catchBirds(int kind, int n) {
        GameData* data = GameData::shareData();
        // Both tallies go up together because a task may count one kind or birds of any kind. The
        // dataChanged call must come last, as listeners read the new totals when it runs.
        data->caughtByKind[static_cast<size_t>(kind)] += n;
        data->caughtTotal += n;
        data->dataChanged();
    }
    std::vector<FlyCoin*> coins() const {
        std::vector<FlyCoin*> found;
        for (engine::Node* child : scene->getMainLayer()->getChildren())
            if (auto* coin = dynamic_cast<FlyCoin*>(child)) found.push_back(coin);
        return found;
    }
    bool isListening(const QMDataChangeListener* listener) const {
        const auto& listeners = GameData::shareData()->getListeners();
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }
    // The bubble fully grown (0.3 s) and its text.
    std::string hintShown() {
        // An empty result means the bubble is not fully grown, not that the label is blank: a
        // bubble still growing or shrinking also gives an empty string.
        return layer->getHintBubble()->getScale() > 0.99f ? layer->getHintLabel()->getString() : std::string();
    }

    GameScene* scene = nullptr;
    TaskLayer* layer = nullptr;
    TaskPanel* panel = nullptr;
};

TEST_F(TaskLayerTest, CardCountsDownSixSecondsThenStartsATaskAndFlagsIt) {
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getTask(), nullptr);
    stepSeconds(1.0);
    // The card shows the time left, not the time passed: one second into a six-second wait reads
    // 00:05.
    EXPECT_EQ(panel->getContentLabel()->getString(), "Next task\n00:05 / 00:06");
    EXPECT_TRUE(panel->getCountdownLabel()->isVisible());
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "5");
    // Brackets the start: 1.0 + 4.9 = 5.9 s is still waiting, and the next 0.2 s crosses the
    // six-second mark.
    stepSeconds(4.9);
    EXPECT_EQ(panel->getTask(), nullptr);
    EXPECT_FALSE(layer->getTaskMarker()->isVisible());
    stepSeconds(0.2);
    ASSERT_NE(panel->getTask(), nullptr);
    EXPECT_GE(panel->getCountdown(), 0);
    EXPECT_FALSE(panel->getCountdownLabel()->isVisible());
    EXPECT_TRUE(isListening(panel));
    // The card is closed: the marker pulses and the bubble says so for 20 s.
    EXPECT_TRUE(layer->getTaskMarker()->isVisible());
    stepSeconds(0.4);
    EXPECT_EQ(hintShown(), "New task!");
    EXPECT_GT(layer->getTaskMarker()->getScale(), TaskLayer::MARKER_SCALE);
    // This reaches about 19.5 s after the task began, just inside the bubble's 20 s. The 1.5 s
    // that follows goes past the end and leaves time for it to shrink.
    stepSeconds(19.0);
    EXPECT_EQ(hintShown(), "New task!");
    stepSeconds(1.5);
    EXPECT_LT(layer->getHintBubble()->getScale(), 0.01f);

    // The task button opens the card and stops the marker.
    const engine::Vec2 button =
        layer->getTaskButton()->getParent()->convertToWorldSpace(layer->getTaskButton()->getPosition());
    // A node's position is relative to its parent, so it was converted to world space before being
    // used as a tap point.
    tap(button.x, button.y);
    stepFrames(1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(layer->getTaskMarker()->isVisible());
}

TEST_F(TaskLayerTest, ACompletedTaskPaysItsGoldAsCoinsAndItsExperienceAndIsSaved) {
    const int64_t goldBefore = gold();
    const int expBefore = GameData::shareData()->experience;
    catchBirds(3, 5);                     // before the task: not counted
    GameTask* task = startTask(1, 0, 3);  // 8 of kind 3, 100 gold, 10 experience
    // The catches made so far become the task's baseline. Seven more of kind 3 bring the tally to
    // 12, and 12 - 5 = 7; the three of kind 4 are ignored.
    EXPECT_EQ(task->getInitCount(), 5);
    catchBirds(4, 3);
    catchBirds(3, 7);
    EXPECT_EQ(task->getCompletedCount(), 7);
    stepSeconds(1.0);
    EXPECT_EQ(panel->getTask(), task);
    EXPECT_EQ(panel->getContentLabel()->getString(), "Catch 7/8\n100 gold + 10 exp\n00:01 / 02:00");
    catchBirds(3, 1);
    stepSeconds(1.0);
    EXPECT_EQ(panel->getTask(), nullptr);
    EXPECT_FALSE(isListening(panel));
    EXPECT_EQ(panel->getCountdown(), TaskPanel::WAIT_SECONDS);
    GameData* data = GameData::shareData();
    EXPECT_EQ(data->tasksCompleted, 1);
    EXPECT_EQ(data->experience, expBefore + 10);
    const std::vector<FlyCoin*> flying = coins();
    // The 100 gold is split into 10 coins worth 10 each. Experience is credited at once, but the
    // gold is only checked after the coins have landed and gone.
    ASSERT_EQ(flying.size(), 10u);
    for (FlyCoin* coin : flying) EXPECT_EQ(coin->value, 10);
    stepSeconds(0.3);
    EXPECT_EQ(hintShown(), "Task done!");
    stepSeconds(3.0);
    EXPECT_TRUE(coins().empty());
    EXPECT_EQ(gold(), goldBefore + 100);

    // The count was saved with the task: a restarted game reads it back.
    sandbox->restart();
    // Drops the record held in memory, so the next shareData has to load from the store and the
    // check proves the count was written.
    GameData::releaseData();
    EXPECT_EQ(GameData::shareData()->tasksCompleted, 1);

    // The next task comes six seconds later.
    stepSeconds(6.0);
    EXPECT_NE(panel->getTask(), nullptr);
}

TEST_F(TaskLayerTest, TheCountReachedInTheSecondTheTimeRunsOutFails) {
    GameTask* task = startTask(0, 0, 0);  // 50 birds in 120 s
    task->setUsedTime(120);
    // Reaching the count does not finish the task by itself. The next tick raises the used time to
    // 121, past the 120 s limit, so the task fails despite its 50 birds.
    catchBirds(1, 50);
    stepSeconds(1.0);
    EXPECT_EQ(panel->getTask(), nullptr);
    EXPECT_EQ(GameData::shareData()->tasksCompleted, 0);
    EXPECT_TRUE(coins().empty());
    stepSeconds(0.3);
    EXPECT_EQ(hintShown(), "Task failed");
    EXPECT_FALSE(layer->getTaskMarker()->isVisible());

    // A second earlier the same catch completes it.
    stepSeconds(6.0);
    GameTask* next = GameTask::create(0, 0, 0, 0);
    panel->startTask(next);
    next->setUsedTime(119);
    // Another full 50 is needed because the earlier catches belong to the new task's baseline. The
    // tick then brings the time to exactly 120, which is still within the limit.
    catchBirds(1, 50);
    stepSeconds(1.0);
    EXPECT_EQ(GameData::shareData()->tasksCompleted, 1);
}

TEST_F(TaskLayerTest, FourHundredGoldDuringDoubleRewardFliesAsTwentyCoinsOfTwenty) {
    const int64_t goldBefore = gold();
    GameTask* task = startTask(2, 2, 0);  // play 600 s for 400 gold
    task->setUsedTime(599);
    // The multiplier must not double a task reward: 20 coins of 20 make 400, and the gold rises by
    // 400, not 800.
    GameData::shareData()->goldMultiplier = 2;
    stepSeconds(1.0);
    const std::vector<FlyCoin*> flying = coins();
    ASSERT_EQ(flying.size(), 20u);
    for (FlyCoin* coin : flying) EXPECT_EQ(coin->value, 20);
    stepSeconds(4.0);
    EXPECT_EQ(gold(), goldBefore + 400);
}

TEST_F(TaskLayerTest, ATaskCreatedWhileTheCardIsOpenGetsNoMarkerOrHint) {
    // Calls the handler directly to open the card before the countdown ends, since the marker and
    // the bubble are meant for a closed card.
    layer->onTaskBtn(nullptr);
    EXPECT_TRUE(panel->isVisible());
    stepSeconds(6.5);
    ASSERT_NE(panel->getTask(), nullptr);
    EXPECT_FALSE(layer->getTaskMarker()->isVisible());
    EXPECT_EQ(hintShown(), "");
}

TEST_F(TaskLayerTest, TheLastEggDisablesTheButtonAndTheNextEggEnablesIt) {
    engine::MenuItemSprite* button = layer->getEggButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(layer->getEggLabel()->isVisible());
    // No egg: the button opens nothing.
    layer->onEggBtn(nullptr);
    EXPECT_EQ(GoldenEggsLayer::getOpenLayer(), nullptr);

    scene->addAnEgg();
    scene->addAnEgg();
    EXPECT_EQ(GameData::shareData()->eggCount, 2);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(layer->getEggLabel()->getString(), "2");
    EXPECT_TRUE(layer->getEggLabel()->isVisible());
    stepSeconds(0.5);

    const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    tap(at.x, at.y);
    stepFrames(1);
    GoldenEggsLayer* game = GoldenEggsLayer::getOpenLayer();
    ASSERT_NE(game, nullptr);
    // The egg is taken when the game opens, not when it is played, which is why closing it
    // unplayed has to give one back.
    EXPECT_EQ(GameData::shareData()->eggCount, 1);
    EXPECT_EQ(layer->getEggLabel()->getString(), "1");
    // A second game does not open over the first, and takes no egg.
    layer->onEggBtn(nullptr);
    EXPECT_EQ(GameData::shareData()->eggCount, 1);
    // The extra reference keeps the game alive while it is detached from its parent; the matching
    // release then lets it go.
    game->retain();
    game->removeFromParent();
    game->release();  // left unplayed: the egg comes back
    EXPECT_EQ(GameData::shareData()->eggCount, 2);
    EXPECT_EQ(layer->getEggLabel()->getString(), "2");

    GameData::shareData()->eggCount = 1;
    layer->onEggBtn(nullptr);
    ASSERT_NE(GoldenEggsLayer::getOpenLayer(), nullptr);
    EXPECT_EQ(GameData::shareData()->eggCount, 0);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(layer->getEggLabel()->isVisible());
    // An egg landing while the game is open enables the button again.
    scene->addAnEgg();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(layer->getEggLabel()->isVisible());
    EXPECT_EQ(layer->getEggLabel()->getString(), "1");

    // A damaged count stays at the top instead of wrapping, and one below zero does not swallow
    // the egg that lands.
    GameData::shareData()->eggCount = INT32_MAX;
    // One more would overflow a signed 32-bit count, so it has to stay at the maximum.
    scene->addAnEgg();
    EXPECT_EQ(GameData::shareData()->eggCount, INT32_MAX);
    GameData::shareData()->eggCount = -3;
    // Writing eggCount directly tells nobody; this call makes the layer refresh its button. The
    // next egg then counts from zero, giving 1 rather than -2.
    GameData::shareData()->dataChanged();
    EXPECT_FALSE(button->isEnabled());
    scene->addAnEgg();
    EXPECT_EQ(GameData::shareData()->eggCount, 1);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(TaskLayerTest, TheFreeGoldButtonComesWithTheChannelAndAsksForTheVideo) {
    EXPECT_EQ(layer->getFreeGoldButton(), nullptr);
    PlatformHandler::ChannelSource source;
    source.getIsShowFreeGoldBtn = [] { return true; };
    // Must be set before create, because the layer decides while being built whether it gets the
    // button; the fixture's own layer was built earlier and has none.
    PlatformHandler::setChannelSource(source);
    testsupport::EngineHarness::installBridgeMethod(PlatformHandler::PLATFORM_CLASS, "showRewardAd", "()Z", true);
    TaskLayer* withButton = TaskLayer::create();
    // The channel source is shared state, so it is reset as soon as the layer exists. The button
    // already built stays.
    PlatformHandler::setChannelSource({});
    ASSERT_NE(withButton, nullptr);
    scene->addChild(withButton);
    engine::MenuItemSprite* button = withButton->getFreeGoldButton();
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    // The position is a fraction of the 1136 x 640 screen, about (77.7, 166.7) in world
    // coordinates.
    EXPECT_NEAR(at.x, 0.068359375f * 1136.0f, 0.01f);
    EXPECT_NEAR(at.y, 0.2604167f * 640.0f, 0.01f);
    tap(at.x, at.y);
    stepFrames(1);
    EXPECT_EQ(testsupport::EngineHarness::bridgeCallsTo("showRewardAd").size(), 1u);
}

TEST_F(TaskLayerTest, TheLayerSlidesOutAndBackWithTheBars) {
    scene->hindBar();
    stepSeconds(0.6);
    // The layer moves left by 0.4 of the screen width, 454.4 units; the 0.6 s step lets the slide
    // finish first.
    EXPECT_FLOAT_EQ(layer->getPositionX(), -0.4f * 1136.0f);
    scene->showBar();
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0.0f);
}

TEST_F(TaskLayerTest, WithoutAHuntToFlyOverAFinishedTaskPaysItsGoldAtOnce) {
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    GameScene::releaseScene();
    stepFrames(1);
    // The hunt took its sheets with it.
    for (const char* sheet : {"comm_res/game_ui.plist", "comm_res/game_ui2.plist"})
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet));
    TaskLayer* alone = TaskLayer::create();
    ASSERT_NE(alone, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(alone);
    const int64_t goldBefore = gold();
    GameTask* task = GameTask::create(2, 0, 0, 0);  // play 120 s for 100 gold
    // No six-second wait is needed here: startTask puts the task on the card even while the
    // countdown is running.
    alone->getTaskPanel()->startTask(task);
    task->setUsedTime(119);
    stepSeconds(1.0);
    EXPECT_EQ(GameData::shareData()->tasksCompleted, 1);
    // Checked right after the tick, with no extra steps for coins to land, because the gold is
    // added directly.
    EXPECT_EQ(gold(), goldBefore + 100);
}

TEST_F(TaskLayerTest, LeavingTheHuntMidTaskLeavesNoListenerBehind) {
    startTask(0, 2, 0);
    // Confirms the panel really was registered, so the empty list at the end shows that it was
    // removed. Difficulty 2 keeps the task from ending by itself first.
    ASSERT_TRUE(isListening(panel));
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    GameScene::releaseScene();
    stepFrames(2);
    // Neither the card nor the layer is still registered (the fixture then checks that no
    // engine object of the hunt outlives it).
    EXPECT_TRUE(GameData::shareData()->getListeners().empty());
}

}  // namespace
