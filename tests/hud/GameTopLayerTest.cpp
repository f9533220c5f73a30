/*
 * Runs the hunt's top bar inside the real scene and checks its layout, its level display, its
 * timer gold and its column of prop buttons. A test acts in two ways: it writes to the shared
 * GameData record and calls dataChanged(), or it sends touches at world positions read from the
 * live nodes. startHunt() builds the scene from the record, so values the bar should start with
 * are set before it; time then moves only through stepFrames() and stepSeconds(). Results are read
 * back from the bar, the record, the children of the field and the recorded audio requests.
 */
#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Net.h"
#include "field/SkillEffect.h"
#include "hud/GameBottomLayer.h"
#include "hud/GameTopLayer.h"
#include "widgets/PromptLayer.h"
#include "hud/SkillButton.h"
#include "menus/ShowPrtScreenLayer.h"
#include "progression/GameData.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using testsupport::EngineHarness;

namespace {

// The hunting scene with its top bar on the generated resources, its spawner held back, driven
// through the real touch path.
class GameTopLayerTest : public testsupport::EngineTest {
protected:
    // Search paths are saved before they are replaced, because FileUtils is shared by the whole
    // process and TearDown() has to put them back. The sheets need the replaced paths, so they
    // load after that.
    void SetUp() override {
        EngineTest::SetUp();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
        engine::Application::getInstance()->setLanguageOverride("en");
        loadSheets();
        data = GameData::shareData();
        // No banner of a first achievement covers the hunt.
        data->achievements.fill(true);
        // effectsPlayed() counts from the recorded requests, so recording starts with an empty
        // list before a test makes its first sound.
        engine::AudioEngine::getInstance()->setRecording(true);
        engine::AudioEngine::getInstance()->clearRequests();
    }
    // The scene is released while the engine still stands, and the search paths go back last.
    void TearDown() override {
        engine::AudioEngine::getInstance()->setRecording(false);
        engine::AudioEngine::getInstance()->clearRequests();
        GameScene::releaseScene();
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }

    // As the splash and the loading screen load them; leaving the hunt releases the hunt's.
    static void loadSheets() {
        for (const char* sheet :
             {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist",
              "comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist", "comm_res/game_ui.plist",
              "comm_res/game_ui2.plist", "comm_res/weapon_0.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
    // The ASSERT lines here leave only this helper, not the test that called it. A test may call
    // it again after releaseScene(), and `top` and `field` then point into the new scene.
    void startHunt() {
        GameScene* scene = GameScene::shareScene();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        top = scene->getTopLayer();
        ASSERT_NE(top, nullptr);
        field = scene->getMainLayer();
        // Set before the first frame runs, so the spawner already finds 45 birds when it first
        // counts and adds none that would disturb a test.
        field->birdCount = 45;
        stepFrames(1);
    }
    // Writing the gold alone leaves the bar as it was; the notification makes it read the record
    // again and show or hide the clock.
    void setGold(uint32_t gold) {
        data->gold = gold;
        data->dataChanged();
    }
    // Computed anew at each call because the toggle travels with the column: its y is 600 when
    // folded and 200 when open. A stored spot goes stale as soon as the column moves.
    Vec2 toggleSpot() const { return top->getMenu()->convertToWorldSpace(top->getPropToggle()->getPosition()); }
    // Gives the world position of the button's local origin, so it also follows a bar that has
    // slid.
    Vec2 buttonSpot(int index) const { return top->getPropButton(index)->convertToWorldSpace(Vec2::ZERO); }
    // One second is longer than the unfolding, which is over by 0.8 s, so the buttons are at full
    // width and take touches on return.
    void openColumn() {
        tap(toggleSpot().x, toggleSpot().y);
        stepSeconds(1.0);
        ASSERT_TRUE(top->isPropsOpen());
        ASSERT_FALSE(top->isPropButtonMoving());
    }
    // Counts requests since the last clearRequests(). A test that wants the sounds of one action
    // clears the list just before it.
    int effectsPlayed(const std::string& path) const {
        int n = 0;
        for (const engine::AudioRequest& r : engine::AudioEngine::getInstance()->getRequests())
            if (r.kind == engine::AudioRequest::Kind::PlayEffect && r.path == path) ++n;
        return n;
    }
    // Looks at direct children of the field only, and a subclass of T counts as a T. The pointers
    // are not owned: collect them again after stepping time, since the field may have dropped a
    // child.
    template <typename T>
    std::vector<T*> onField() const {
        std::vector<T*> found;
        for (engine::Node* child : field->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
    // Null both when no node carries the tag and when the tagged node is no PromptLayer. It yields
    // a single box, so it cannot tell whether a second one was added.
    PromptLayer* prompt() const {
        return dynamic_cast<PromptLayer*>(
            engine::Director::getInstance()->getRunningScene()->getChildByTag(PromptLayer::PROMPT_TAG));
    }

    // As a fixture member it exists before SetUp() first asks for the record and is destroyed only
    // after TearDown().
    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
    GameData* data = nullptr;
    // Owned by the scene, null until startHunt() and not to be used once that scene is gone.
    GameTopLayer* top = nullptr;
    GameMainLayer* field = nullptr;
};

TEST_F(GameTopLayerTest, TheBarIsLaidOutOverTheHuntWithTheColumnFolded) {
    data->level = 17;
    // The need follows 200 * level * level + 500: for 17 that is 57800 + 500 = 58300, and 14575 is
    // exactly a quarter, hence the 25 % expected of the bar below.
    data->experience = 14575;  // a quarter of the 58 300 that level 17 needs
    startHunt();
    GameScene* scene = GameScene::getSharedScene();
    // Field, top bar, bottom bar: drawn in that order.
    const auto& layers = scene->getChildren();
    ASSERT_GE(layers.size(), 3u);
    EXPECT_EQ(layers[0], scene->getMainLayer());
    EXPECT_EQ(layers[1], top);
    EXPECT_EQ(layers[2], scene->getBottomLayer());

    // The x positions are shares of the 1136 wide screen: 0.8203125 gives 931.875 for the camera
    // and 0.931640625 gives 1058.34375 for the toggle and the column beneath it.
    EXPECT_EQ(top->getCameraButton()->getPosition(), Vec2(0.8203125f * 1136, 600));
    EXPECT_EQ(top->getPropToggle()->getPosition(), Vec2(0.931640625f * 1136, 600));
    EXPECT_EQ(top->getMenu()->getLocalZOrder(), 1);
    // The way the toggle travels on opening: from y 600 down to 200, one 80 step below the last
    // button, which sits at 600 - 4 * 80 = 280.
    EXPECT_FLOAT_EQ(top->propDropDistance, 400);
    ASSERT_EQ(top->getPropButtons().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SkillButton* button = top->getPropButton(i);
        EXPECT_EQ(button->getIndex(), i);
        EXPECT_EQ(button->getPosition(), Vec2(0.931640625f * 1136, 600.0f - 80.0f * static_cast<float>(i)));
        // Folded means squeezed to zero width in place; the buttons already stand at their final
        // positions.
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.0f);
        EXPECT_EQ(button->getLocalZOrder(), -1);
        EXPECT_EQ(button->getCountLabel()->getString(), "2");
        EXPECT_TRUE(button->getIcon()->isFrameDisplayed(button->getNormalFrame()));
    }
    engine::Node* clock = top->getClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getLocalZOrder(), 2);
    EXPECT_EQ(clock->getPosition(), Vec2(726.0f / 1024.0f * 1136, 600));
    EXPECT_FALSE(clock->isVisible()) << "1000 gold: no timer gold";
    EXPECT_EQ(top->timerLabel->getString(), "60");

    EXPECT_EQ(top->levelPanel->getPosition(), Vec2(0, 600));
    EXPECT_EQ(top->levelLabel->getString(), "17");
    EXPECT_EQ(top->levelTitleLabel->getString(), "Trapper");  // title 17 / 8 = 2
    EXPECT_FLOAT_EQ(top->levelBar->getPercentage(), 25.0f);
    // Leaving the hunt unregisters the bar and its buttons from the record.
    GameScene::releaseScene();
    // Releasing the shared scene is not enough while the director still runs it. Replacing it and
    // stepping two frames lets the old scene go before the listeners are checked.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    stepFrames(2);
    EXPECT_TRUE(data->getListeners().empty());
}

// Every level title, in every language, fits between the badge and the experience bar.
TEST_F(GameTopLayerTest, EveryLevelTitleStaysClearOfTheExperienceBar) {
    startHunt();
    for (const char* lang : {"en", "zh", "fr", "ru", "ko", "ja"}) {
        SCOPED_TRACE(lang);
        engine::Application::getInstance()->setLanguageOverride(lang);
        // The text manager is dropped so that the next lookup builds it again in the language just
        // set; otherwise the titles of the previous language would be measured.
        QMTextManager::releaseInstance();
        // A title covers the levels with the same level / 8, so steps of 8 from 1 meet each title
        // once: 1 / 8 = 0, 9 / 8 = 1, 17 / 8 = 2 and so on.
        for (int level = 1; level <= GameData::MAX_LEVEL; level += 8) {
            data->level = level;
            // Zero experience stays below the need of any level, so the notification cannot raise
            // the level under test.
            data->experience = 0;
            data->dataChanged();
            const engine::Rect title = top->levelTitleLabel->getBoundingBox();
            const engine::Rect bar = top->levelBar->getBoundingBox();
            EXPECT_LE(title.getMaxX(), bar.getMinX() - 12.0f)
                << "level " << level << ": " << top->levelTitleLabel->getString();
            EXPECT_GE(title.getMinX(), top->levelLabel->getBoundingBox().getMaxX()) << "level " << level;
        }
    }
    // SetUp() resets the language but not the text manager, so without this release a later test
    // could read Japanese strings.
    engine::Application::getInstance()->setLanguageOverride("en");
    QMTextManager::releaseInstance();
}

// Poor means below 200 gold. The countdown keeps its value while the player is rich, so 199, 200
// and 199 again walk across the limit in both directions.
TEST_F(GameTopLayerTest, TimerGoldPaysSixEveryMinuteWhilePoorAndPausesWhereItStood) {
    startHunt();
    setGold(199);
    engine::Node* clock = top->getClock();
    EXPECT_TRUE(clock->isVisible());
    stepSeconds(23.0);
    // 60 - 23 = 37, and the pause below has to hold this value through 30 s.
    EXPECT_EQ(top->timerLabel->getString(), "37");
    // Rich again: hidden and still, whatever the time.
    setGold(200);
    EXPECT_FALSE(clock->isVisible());
    stepSeconds(30.0);
    EXPECT_EQ(top->timerSeconds, 37);
    EXPECT_TRUE(onField<FlyCoin>().empty());
    // Poor again: on from 37, and the coin leaves the clock at 0.
    setGold(199);
    // 36 whole ticks bring 37 down to 1 and leave half a second, so the check is not on the edge
    // of a tick. The next second crosses 0, which pays the coin and starts again at 60.
    stepSeconds(36.5);
    EXPECT_EQ(top->timerLabel->getString(), "01");
    EXPECT_TRUE(onField<FlyCoin>().empty());
    stepSeconds(1.0);
    const std::vector<FlyCoin*> coins = onField<FlyCoin>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->value, 6);
    EXPECT_FALSE(coins[0]->noCredit);
    EXPECT_EQ(top->timerLabel->getString(), "60");
    EXPECT_EQ(top->timerSeconds, 60);
    // Long enough for the coin to land. The gold grows only then, 199 + 6 = 205, which is no
    // longer poor, so the clock hides again.
    stepSeconds(4.0);
    EXPECT_EQ(data->gold.getValue(), 205u);
    EXPECT_FALSE(clock->isVisible());
}

TEST_F(GameTopLayerTest, LevelNineToTenOpensTheSecondMapWithOnePromptAndTwentyNets) {
    data->level = 9;
    startHunt();
    const size_t netsBefore = field->nets.size();
    // Level 9 needs 200 * 81 + 500 = 16700. The first notification comes with 16699 and must
    // change nothing; the one point added afterwards completes the level and is used up, leaving
    // 0.
    data->experience = 200 * 81 + 500 - 1;
    data->dataChanged();
    EXPECT_EQ(data->level, 9) << "one short of the need";
    engine::AudioEngine::getInstance()->clearRequests();
    data->experience += 1;
    data->dataChanged();
    EXPECT_EQ(data->level, 10);
    EXPECT_EQ(data->experience, 0);
    EXPECT_EQ(data->mapUnlocked[1], 1);
    EXPECT_EQ(data->mapUnlocked[2], 0);
    EXPECT_EQ(effectsPlayed("sound/effect_levelup.mp3"), 1);
    EXPECT_EQ(field->nets.size(), netsBefore + 20);
    EXPECT_EQ(top->levelLabel->getString(), "10");
    // 10 / 8 = 1, the second title.
    EXPECT_EQ(top->levelTitleLabel->getString(), "Rookie");
    EXPECT_FLOAT_EQ(top->levelBar->getPercentage(), 0.0f);
    // One box: the level-up text followed by the new map's, showing after 1 s.
    PromptLayer* box = prompt();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label->getString(), "Level up! You are now level 10.\nA new hunting ground is open: Sunset Lake!");
    EXPECT_EQ(box->type, PROMPT_AUTO_CLOSE);
    // The box stays at scale 0 during its delay of 1 s: 0.9 s is still before it, 1.9 s is well
    // after.
    stepSeconds(0.9);
    EXPECT_FLOAT_EQ(box->getScale(), 0.0f);
    stepSeconds(1.0);
    EXPECT_GT(box->getScale(), 0.5f);
    // Counted by type over the scene's children, because prompt() finds one box by its tag and
    // would miss a second one.
    int boxes = 0;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        boxes += dynamic_cast<PromptLayer*>(child) ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    // The next notification neither repeats the level-up nor the map.
    engine::AudioEngine::getInstance()->clearRequests();
    // The experience was reset to 0 and the map is marked open in the record, so a repeated
    // notification has nothing left to announce.
    data->dataChanged();
    EXPECT_EQ(data->level, 10);
    EXPECT_EQ(effectsPlayed("sound/effect_levelup.mp3"), 0);
}

TEST_F(GameTopLayerTest, LevelNinetyNineStaysAndTheBarShowsTheShareAfterALevelUp) {
    data->level = 99;
    // The first three maps are already open, so the box carries the level-up text alone.
    data->mapUnlocked = {1, 1, 1, 0};
    startHunt();
    const size_t netsBefore = field->nets.size();
    // The need at 99 is 200 * 9801 + 500 = 1960700. Reaching it still empties the experience and
    // gives the 20 nets and the prompt, but the level does not go to 100.
    data->experience = 1960700;
    data->dataChanged();
    EXPECT_EQ(data->level, 99);
    EXPECT_EQ(data->experience, 0);
    EXPECT_EQ(field->nets.size(), netsBefore + 20);
    PromptLayer* box = prompt();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label->getString(), "Level up! You are now level 99.");
    // The titled box: no new map replaces it.
    engine::Node* background = box->getChildByTag(PromptLayer::BACKGROUND_TAG);
    ASSERT_NE(background, nullptr);
    engine::SpriteFrame* title = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("titile_levelup_en.png");
    bool titled = false;
    // The title picture has no name or tag to ask for here, so the background's sprites are
    // compared with the expected frame.
    for (engine::Node* child : background->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) titled = titled || sprite->isFrameDisplayed(title);
    EXPECT_TRUE(titled);
    EXPECT_EQ(top->levelTitleLabel->getString(), "Bird King");
    EXPECT_FLOAT_EQ(top->levelBar->getPercentage(), 0.0f);
    // 1960700 / 4 = 490175 without remainder, so the bar must show exactly 25 %.
    data->experience = 1960700 / 4;
    data->dataChanged();
    EXPECT_FLOAT_EQ(top->levelBar->getPercentage(), 25.0f);
    // Levels a damaged store may hold still show a title.
    for (int damaged : {0, -20, 250}) {
        // Levels 1 to 99 give level / 8 from 0 to 12. Here -20 gives -2 and 250 gives 31, both
        // outside that range, and the label must still get some text.
        data->level = damaged;
        data->experience = 0;
        data->dataChanged();
        EXPECT_FALSE(top->levelTitleLabel->getString().empty()) << damaged;
    }
}

TEST_F(GameTopLayerTest, ThePropColumnFoldsOutAndInAndIgnoresATapWhileMoving) {
    startHunt();
    const Vec2 home = toggleSpot();
    tap(home.x, home.y);
    EXPECT_TRUE(top->isPropsOpen()) << "flips at the tap";
    EXPECT_TRUE(top->isPropButtonMoving());
    stepSeconds(0.3);
    // The second tap while moving: its sound, nothing else.
    engine::AudioEngine::getInstance()->clearRequests();
    // Read again, since the toggle has left its home position after 0.3 s; a tap at `home` could
    // miss it.
    const Vec2 moving = toggleSpot();
    tap(moving.x, moving.y);
    EXPECT_EQ(effectsPlayed("sound/effect_button_in.mp3"), 1);
    EXPECT_TRUE(top->isPropsOpen());
    // 0.8 s after the first tap the column stands. Had the second tap been obeyed, it would be
    // folding or closed by now.
    stepSeconds(0.5);
    EXPECT_FALSE(top->isPropButtonMoving());
    EXPECT_NEAR(toggleSpot().y, 200.0f, 0.01f);
    EXPECT_NEAR(top->getPropToggle()->getRotation(), 180.0f, 0.01f);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(top->getPropButton(i)->getScaleX(), 1.0f) << i;

    tap(toggleSpot().x, toggleSpot().y);
    EXPECT_FALSE(top->isPropsOpen());
    // The lowest folds first.
    stepSeconds(0.2);
    // At 0.2 s the fold has finished button 4 and not yet begun to squeeze button 0, which proves
    // the order from the bottom up.
    EXPECT_FLOAT_EQ(top->getPropButton(4)->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(top->getPropButton(0)->getScaleX(), 1.0f);
    stepSeconds(0.7);
    EXPECT_FALSE(top->isPropButtonMoving());
    EXPECT_NEAR(toggleSpot().y, 600.0f, 0.01f);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(top->getPropButton(i)->getScaleX(), 0.0f) << i;
}

TEST_F(GameTopLayerTest, FoldedButtonsTakeNoTouchEvenAtTheCorner) {
    startHunt();
    const auto counts = data->propCount;
    // A node of zero width has no inverse transform, so a touch converted into its space is no
    // reliable position. The points next to the screen origin are tried as well as the place of a
    // folded button.
    for (Vec2 p : {Vec2(10, 10), Vec2(0, 0), buttonSpot(2)}) tap(p.x, p.y);
    EXPECT_EQ(data->propCount, counts);
    for (SkillButton* button : top->getPropButtons()) {
        EXPECT_FALSE(button->isCoolingDown());
        EXPECT_FALSE(button->isTouching());
    }
    EXPECT_EQ(data->goldMultiplier, 1);
}

TEST_F(GameTopLayerTest, TheLastDoubleRewardKeepsCoinsDoubledForItsMinuteWithTheIconDisabled) {
    // With a single piece left the count reaches 0 at the tap, while the effect and the cool-down
    // must still run their full 60 s.
    data->propCount[0] = 1;
    startHunt();
    openColumn();
    engine::AudioEngine::getInstance()->clearRequests();
    tap(buttonSpot(0).x, buttonSpot(0).y);
    SkillButton* button = top->getPropButton(0);
    EXPECT_EQ(effectsPlayed("sound/effect_button_in.mp3"), 1);
    EXPECT_EQ(data->goldMultiplier, 2);
    EXPECT_EQ(data->propCount[0], 0);
    EXPECT_EQ(button->getCountLabel()->getString(), "0");
    EXPECT_TRUE(button->isEmpty());
    EXPECT_TRUE(button->getIcon()->isFrameDisplayed(button->getDisabledFrame()));
    EXPECT_TRUE(button->isCoolingDown());
    // The shade is redrawn by a frame, not by the tap itself.
    stepFrames(1);
    EXPECT_NEAR(button->getCooldownShade()->getPercentage(), 100.0f, 0.1f);
    stepSeconds(30.0);
    EXPECT_NEAR(button->getCooldownShade()->getPercentage(), 50.0f, 0.5f);
    // 59.5 s have passed, so coins still count double: one addFlyCoin() puts two coins on the
    // field. The 0.6 s that follow cross the 60 s mark.
    stepSeconds(29.5);
    EXPECT_EQ(data->goldMultiplier, 2);
    GameScene::getSharedScene()->addFlyCoin(5, Vec2(500, 300));
    EXPECT_EQ(onField<FlyCoin>().size(), 2u);
    stepSeconds(0.6);
    EXPECT_EQ(data->goldMultiplier, 1);
    EXPECT_FALSE(button->isCoolingDown());
    EXPECT_FLOAT_EQ(button->getCooldownShade()->getPercentage(), 0.0f);
    // Empty: a tap passes to the field and uses nothing.
    const size_t shots = field->bullets.size();
    // An empty button does not claim the touch, so the same tap reaches the field and fires one
    // shot.
    tap(buttonSpot(0).x, buttonSpot(0).y);
    EXPECT_EQ(data->propCount[0], 0);
    EXPECT_FALSE(button->isCoolingDown());
    EXPECT_EQ(field->bullets.size(), shots + 1);
    // Bought again: the button is live.
    data->propCount[0] = 3;
    data->dataChanged();
    EXPECT_FALSE(button->isEmpty());
    EXPECT_TRUE(button->getIcon()->isFrameDisplayed(button->getNormalFrame()));
    EXPECT_EQ(button->getCountLabel()->getString(), "3");
}

// Every prop's cool-down, timed at its edges: still cooling a moment before its end, free a
// moment after, and then the button takes a touch again.
TEST_F(GameTopLayerTest, EachPropCoolsDownForItsOwnTimeToTheEdge) {
    // Three different times over five props. The literals are compared with the edges by ==, which
    // is exact here because both sides hold the same whole numbers.
    const struct {
        int index;
        double seconds;
    } props[] = {{4, 2.0}, {1, 15.0}, {2, 15.0}, {0, 60.0}, {3, 60.0}};
    data->propCount = {5, 5, 5, 5, 5};
    startHunt();
    openColumn();
    for (const auto& p : props) {
        SkillButton* button = top->getPropButton(p.index);
        const Vec2 spot = buttonSpot(p.index);
        // An aimed prop is used where the finger lifts, so it needs a press on the button and a
        // release over the field; the others are used at the press.
        if (button->isAimed()) {
            touchDown(spot);
            touchUp(Vec2(500, 300));
        } else {
            tap(spot.x, spot.y);
        }
        ASSERT_EQ(data->propCount[static_cast<size_t>(p.index)], 4) << p.index;
        ASSERT_TRUE(button->isCoolingDown()) << p.index;
    }
    // The props were used within the same frame, so one clock times every edge.
    double now = 0.0;
    for (const double edge : {2.0, 15.0, 60.0}) {
        SCOPED_TRACE("edge " + std::to_string(edge));
        // `now` is the time already stepped, so each round stops 0.1 s before its edge: 1.9 s,
        // then 12.8 s more to 14.9, then 44.8 s more to 59.9.
        stepSeconds(edge - 0.1 - now);
        for (const auto& p : props) {
            SkillButton* button = top->getPropButton(p.index);
            // Props with a longer time than this edge must still be cooling too, and the shorter
            // ones must already be free.
            EXPECT_EQ(button->isCoolingDown(), p.seconds >= edge) << "prop " << p.index;
            if (p.seconds == edge) {
                EXPECT_GT(button->getCooldownShade()->getPercentage(), 0.0f) << "prop " << p.index;
            }
        }
        stepSeconds(0.2);
        now = edge + 0.1;
        for (const auto& p : props)
            EXPECT_EQ(top->getPropButton(p.index)->isCoolingDown(), p.seconds > edge) << "prop " << p.index;
    }
    // Free again: each button uses one more.
    for (const auto& p : props) {
        const Vec2 spot = buttonSpot(p.index);
        if (top->getPropButton(p.index)->isAimed()) {
            touchDown(spot);
            touchUp(Vec2(500, 300));
        } else {
            tap(spot.x, spot.y);
        }
        EXPECT_EQ(data->propCount[static_cast<size_t>(p.index)], 3) << p.index;
    }
}

TEST_F(GameTopLayerTest, AnAimedBallFollowsTheFingerAndFallsWhereItLiftsEvenOverTheButton) {
    startHunt();
    openColumn();
    SkillButton* ice = top->getPropButton(1);
    const Vec2 spot = buttonSpot(1);
    touchDown(spot);
    ASSERT_NE(ice->getRangeCircle(), nullptr);
    // The circle picture is scaled so that its radius is 180 whatever its size: half the width
    // times the scale gives 180.
    EXPECT_FLOAT_EQ(ice->getRangeCircle()->getScale(), 180.0f / (ice->getRangeCircle()->getContentSize().width / 2));
    EXPECT_EQ(data->propCount[1], 2) << "nothing used before the release";
    touchMove(Vec2(500, 300));
    // The circle is a child of the button, so its position is in the button's space and the
    // finger's world point has to be converted.
    EXPECT_EQ(ice->getRangeCircle()->getPosition(), ice->convertToNodeSpace(Vec2(500, 300)));
    stepSeconds(1.0);
    // Back over the button itself, and lifted there.
    touchMove(spot + Vec2(5, -5));
    touchUp(spot + Vec2(5, -5));
    EXPECT_EQ(ice->getRangeCircle(), nullptr);
    const std::vector<SkillEffect*> balls = onField<SkillEffect>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0]->kind, 1);
    // The effect keeps whole coordinates, so the expected values are cut to int in the same way.
    EXPECT_EQ(balls[0]->x, static_cast<int>(spot.x + 5));
    EXPECT_EQ(balls[0]->y, static_cast<int>(spot.y - 5));
    EXPECT_EQ(data->propCount[1], 1);
    EXPECT_TRUE(ice->isCoolingDown());
    EXPECT_FALSE(ice->isTouching());
    stepSeconds(15.1);
    EXPECT_FALSE(ice->isCoolingDown());
}

TEST_F(GameTopLayerTest, ACancelledAimingTouchUsesNothing) {
    startHunt();
    openColumn();
    SkillButton* fire = top->getPropButton(2);
    touchDown(buttonSpot(2));
    touchMove(Vec2(400, 350));
    // A cancel ends the aiming like a release does, removing the circle and the touching state,
    // but drops no ball and takes no prop.
    EngineHarness::touchCancel(Vec2(400, 350));
    EXPECT_EQ(fire->getRangeCircle(), nullptr);
    EXPECT_TRUE(onField<SkillEffect>().empty());
    EXPECT_EQ(data->propCount[2], 2);
    EXPECT_FALSE(fire->isCoolingDown());
    EXPECT_FALSE(fire->isTouching());
    // The button is ready for the next touch.
    touchDown(buttonSpot(2));
    EXPECT_NE(fire->getRangeCircle(), nullptr);
    touchUp(Vec2(400, 350));
    EXPECT_EQ(onField<SkillEffect>().size(), 1u);
    // An instant prop is used when the touch begins: a cancel takes nothing back.
    touchDown(buttonSpot(0), 1);
    EngineHarness::touchCancel(buttonSpot(0), 1);
    EXPECT_EQ(data->propCount[0], 1);
    EXPECT_EQ(data->goldMultiplier, 2);
    EXPECT_TRUE(top->getPropButton(0)->isCoolingDown());
    EXPECT_FALSE(top->getPropButton(0)->isTouching());
}

TEST_F(GameTopLayerTest, InstantPropsActAtOnceAndACoolingButtonLetsTheTouchReachTheField) {
    startHunt();
    openColumn();
    const size_t nets = field->nets.size();
    tap(buttonSpot(4).x, buttonSpot(4).y);
    EXPECT_EQ(field->nets.size(), nets + 30) << "net storm";
    EXPECT_EQ(data->propCount[4], 1);
    const size_t shots = field->bullets.size();
    // The first tap started the 2 s cool-down and no time has passed, so the button refuses this
    // one and the touch falls through to the bottom bar, which fires.
    tap(buttonSpot(4).x, buttonSpot(4).y);
    EXPECT_EQ(data->propCount[4], 1) << "cooling: not used again";
    EXPECT_EQ(field->bullets.size(), shots + 1) << "the bottom bar fired at the touch";
    stepSeconds(2.1);
    EXPECT_FALSE(top->getPropButton(4)->isCoolingDown());

    // The super shot arms the free one-shot weapon.
    GameBottomLayer* bar = GameScene::getSharedScene()->getBottomLayer();
    // The prop reaches across to the bottom bar: using it switches the weapon there to the super
    // kind.
    tap(buttonSpot(3).x, buttonSpot(3).y);
    EXPECT_EQ(data->propCount[3], 1);
    EXPECT_TRUE(bar->isSuperActive());
    EXPECT_EQ(bar->getWeaponKind(), GameBottomLayer::SUPER_KIND);
}

TEST_F(GameTopLayerTest, ANewHuntAfterLeavingDuringDoubleRewardPaysSingleCoins) {
    startHunt();
    openColumn();
    tap(buttonSpot(0).x, buttonSpot(0).y);
    ASSERT_EQ(data->goldMultiplier, 2);
    // Leaves about 50 s of the double reward unspent, so the multiplier can only return to 1
    // because the hunt was left.
    stepSeconds(10.0);
    GameScene::releaseScene();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    stepFrames(2);
    EXPECT_EQ(data->goldMultiplier, 1);
    loadSheets();
    // Sets `top` and `field` to the new scene; the old pointers are dead after the replacement
    // above.
    startHunt();
    GameScene::getSharedScene()->addFlyCoin(5, Vec2(500, 300));
    EXPECT_EQ(onField<FlyCoin>().size(), 1u);
}

TEST_F(GameTopLayerTest, SlidingOutFoldsAnOpenColumnSoItIsClosedWhenTheBarComesBack) {
    startHunt();
    GameScene* scene = GameScene::getSharedScene();
    // Slid out while the column is still opening: it folds as soon as it stands.
    tap(toggleSpot().x, toggleSpot().y);
    // Still moving, so the column cannot fold at the moment the bar slides out; the fold has to
    // wait for the opening to end.
    stepSeconds(0.2);
    scene->hindBar();
    // Covers the rest of the opening and the whole fold, each under a second.
    stepSeconds(1.5);
    EXPECT_NEAR(top->getPositionY(), 160.0f, 0.01f);
    EXPECT_FALSE(top->isPropsOpen());
    EXPECT_FALSE(top->isPropButtonMoving());
    scene->showBar();
    stepSeconds(0.6);
    EXPECT_NEAR(top->getPositionY(), 0.0f, 0.01f);
    for (SkillButton* button : top->getPropButtons()) EXPECT_FLOAT_EQ(button->getScaleX(), 0.0f);
    EXPECT_NEAR(toggleSpot().y, 600.0f, 0.01f);

    // Open and still: folded at once.
    openColumn();
    // This time nothing moves, so the flag must change within the call itself, before any frame is
    // stepped.
    scene->hindBar();
    EXPECT_FALSE(top->isPropsOpen());
    stepSeconds(1.1);
    scene->showBar();
    stepSeconds(0.6);
    for (SkillButton* button : top->getPropButtons()) EXPECT_FLOAT_EQ(button->getScaleX(), 0.0f);
    EXPECT_NEAR(toggleSpot().y, 600.0f, 0.01f);
}

TEST_F(GameTopLayerTest, TheCameraButtonOpensTheScreenshotPanelAndNothingOverAnOpenPanel) {
    startHunt();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The button's position is relative to its menu, so the menu does the conversion to world
    // space.
    const Vec2 camera = top->getMenu()->convertToWorldSpace(top->getCameraButton()->getPosition());
    tap(camera.x, camera.y);
    EXPECT_EQ(effectsPlayed("sound/effect_button_in.mp3"), 1);
    EXPECT_EQ(effectsPlayed("sound/effect_camera.mp3"), 1);
    auto* panel = dynamic_cast<ShowPrtScreenLayer*>(scene->getChildByTag(PANEL_TAG));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 1);
    engine::AudioEngine::getInstance()->clearRequests();
    tap(camera.x, camera.y);
    // The tap above may be held back by the panel before it reaches the button. Calling the
    // callback directly shows that it refuses by itself while a panel is open, without even the
    // button sound.
    top->cameraCallback(nullptr);
    EXPECT_EQ(effectsPlayed("sound/effect_button_in.mp3"), 0);
    int panels = 0;
    // getChildByTag() would return one panel even if two were there, so the children are counted.
    for (engine::Node* child : scene->getChildren()) panels += child->getTag() == PANEL_TAG ? 1 : 0;
    EXPECT_EQ(panels, 1);
}

}  // namespace
