/*
 * Plays the menu screen as a player would: enters it through the scene switcher, taps its nodes,
 * presses the back key and steps the clock by hand. What a case depends on, such as the channel's
 * switches, the remote hooks or the saved log-on days, is set before the menu is entered. Results
 * are then read from the running scene, the player's record and the calls that reached the Java
 * bridge. Tests with several cases go to room selection in between, so that each case enters a new
 * menu. Many checks come in pairs just before and just after a delay ends, so changing a duration
 * in the menu means changing the steps here.
 */
#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "widgets/PromptLayer.h"
#include "menus/AchieveListLayer.h"
#include "menus/RateLayer.h"
#include "menus/SettingLayer.h"
#include "menus/StoreLayer.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/TutorialsScene.h"
#include "tests/menus/MenuFixture.h"

#include <cmath>
#include <functional>

namespace {

using namespace engine;
using testsupport::EngineHarness;

// A bridge method is installed under its class, name and signature. The exit view belongs to the
// first class, the rewarded video to the second.
constexpr const char* QM_CLASS = "com/quillmoss/ccgamelibs/QMPlatformHandler";
constexpr const char* GAME_CLASS = "com/quillmoss/ccgamelibs/PlatformHandler";

class MenuLayerTest : public MenuFixture {
protected:
    // Enters the menu and lets its banner grow in.
    MenuLayer* enterMenu(double settle = 1.0) {
        logic()->gotoSceneById(SCENE_MENU);
        // The switch takes effect on the next frame, so the layer can be looked up only after this
        // step.
        stepFrames(1);
        MenuLayer* menu = layerOf<MenuLayer>();
        // With a settle time of 0 the caller sees the menu one frame old, its animations just
        // begun. The pointer returned belongs to the running scene and must be fetched again after
        // a scene change.
        if (settle > 0.0) stepSeconds(settle);
        return menu;
    }
    static void channel(bool moreGames, bool comment, bool freeGold) {
        // Only the three button switches are filled; the other sources stay empty. The lambdas
        // capture by value because they outlive this call.
        PlatformHandler::ChannelSource source;
        source.getIsShowMoreGameBtn = [moreGames] { return moreGames; };
        source.getIsShowCommentBtn = [comment] { return comment; };
        source.getIsShowFreeGoldBtn = [freeGold] { return freeGold; };
        PlatformHandler::setChannelSource(source);
    }
    // Counts calls so far, so a second request raises it to 2 rather than setting it to 1 again.
    static size_t exitViews() { return EngineHarness::bridgeCallsTo("showExitView").size(); }
    static PromptLayer* prompt() {
        // The message hangs on the scene, not on the menu layer; null means that none is showing.
        return dynamic_cast<PromptLayer*>(running()->getChildByTag(PromptLayer::PROMPT_TAG));
    }
};

TEST_F(MenuLayerTest, BuildsTheTitleTheBarAndTheButtonsAndStartsTheMenuMusic) {
    MenuLayer* menu = enterMenu(0.0);
    ASSERT_NE(menu, nullptr);
    const Size win = Director::getInstance()->getWinSize();
    // The scale follows the window's height: 768 gives 1, 640 gives about 0.83.
    EXPECT_FLOAT_EQ(menu->titleScale, win.height / 768.0f);
    EXPECT_LT(menu->title->getScale(), 0.5f * menu->titleScale) << "the title grows in";
    EXPECT_EQ(menu->title->getPosition(), Vec2(win.width / 2, 0.66f * win.height));
    stepSeconds(1.0);
    EXPECT_NEAR(menu->title->getScale(), menu->titleScale, 1e-4);
    EXPECT_EQ(menu->bottomBar->getPosition(), Vec2(win.width / 2, 70.0f));
    ASSERT_NE(menu->getMainItem(0), nullptr);
    // On a window 768 high this is about 290 - 70 = 220.
    EXPECT_EQ(worldOf(menu->getMainItem(0)), Vec2(win.width / 2, 0.3776f * win.height - 70.0f));
    EXPECT_EQ(worldOf(menu->getMainItem(1)), Vec2(82.0f, 70.0f));
    // Rows 0 to 4 are the start button, the shop and the three buttons of the bottom row; a sixth
    // item exists only with more games.
    for (int row = 0; row < 5; ++row) EXPECT_NEAR(menu->getMainItem(row)->getScale(), 1.0f, 1e-4) << row;

    bool music = false;
    // The whole list of requests is searched, since the order and number of other sounds do not
    // matter here. The track has to be looped as well.
    for (const AudioRequest& r : AudioEngine::getInstance()->getRequests())
        if (r.kind == AudioRequest::Kind::PlayMusic && r.path == "sound/bgm_menu.mp3" && r.loop) music = true;
    EXPECT_TRUE(music);
}

// Both rows end at 7/8 of the width, so a fourth button lengthens the row to the left instead of
// shifting it.
TEST_F(MenuLayerTest, TheBottomRowHoldsThreeButtonsOrFourWithMoreGames) {
    struct Case {
        bool moreGames;
        int count;
    };
    for (Case c : {Case{false, 3}, Case{true, 4}}) {
        SCOPED_TRACE(c.count);
        channel(c.moreGames, false, false);
        logic()->gotoSceneById(SCENE_ROOM_SELECT);
        stepFrames(1);
        MenuLayer* menu = enterMenu();
        ASSERT_NE(menu, nullptr);
        const float w = Director::getInstance()->getWinSize().width;
        // Item 5 is the fourth of the row, as the row starts at item 2.
        EXPECT_EQ(menu->getMainItem(5) != nullptr, c.moreGames);
        for (int k = 0; k < c.count; ++k) {
            Node* item = menu->getMainItem(2 + k);
            ASSERT_NE(item, nullptr);
            // Buttons stand w/8 apart. With w = 1024, three stand at 640, 768 and 896, and four at
            // 512, 640, 768 and 896.
            EXPECT_FLOAT_EQ(worldOf(item).x, w - static_cast<float>(c.count) * w / 8 + static_cast<float>(k) * w / 8);
            EXPECT_FLOAT_EQ(worldOf(item).y, 50.0f);
            // The name is found as the button's last child, so a child added after it would break
            // this look-up.
            Node* label = item->getChildren().back();
            EXPECT_FLOAT_EQ(label->getScale(), 0.8f) << "the row's name under the button";
            EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.0f));
        }
        // Start and shop share this menu with the row, which makes 5 or 6 children.
        EXPECT_EQ(menu->mainMenu->getChildrenCount(), static_cast<size_t>(2 + c.count));
        if (c.moreGames) {
            EXPECT_FLOAT_EQ(worldOf(menu->getMainItem(2)).x, w / 2);
        }
    }
}

TEST_F(MenuLayerTest, RewardButtonsBounceWhereTheChannelShowsThemAndNoneLeavesTheMenuEmpty) {
    MenuLayer* bare = enterMenu();
    ASSERT_NE(bare, nullptr);
    // The reward menu exists even when the channel shows no reward button, so it can be used
    // without a null check.
    EXPECT_EQ(bare->rewardMenu->getChildrenCount(), 0u);

    channel(false, true, true);
    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    stepFrames(1);
    MenuLayer* menu = enterMenu(0.0);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->rewardMenu->getChildrenCount(), 2u);
    const Size win = Director::getInstance()->getWinSize();
    // The rate button is taken by its place as first child, the gold button by its tag; the check
    // below makes sure they are two different nodes.
    Node* rate = menu->rewardMenu->getChildren()[0];
    Node* gold = menu->rewardMenu->getChildByTag(MenuLayer::FREE_GOLD_TAG);
    ASSERT_NE(gold, nullptr);
    EXPECT_NE(rate, gold);
    EXPECT_FLOAT_EQ(rate->getPositionX(), 0.12f * win.width);
    EXPECT_FLOAT_EQ(gold->getPositionX(), 0.88f * win.width);
    // Three even jumps in 0.9 seconds take 0.3 each and peak at about 0.15, so this samples the
    // first one near its top.
    stepSeconds(0.16);
    EXPECT_GT(gold->getPositionY(), 0.3f * win.height + 5.0f) << "in the air";
    // Brings the time since entry to about 0.9 seconds, where the jumps have ended.
    stepSeconds(0.9 - 0.16);
    EXPECT_FLOAT_EQ(gold->getPositionY(), 0.3f * win.height) << "three jumps, back in place, resting";
    EXPECT_FLOAT_EQ(rate->getPositionY(), 0.3f * win.height);
}

TEST_F(MenuLayerTest, FreeGoldAsksForTheVideoOnceAndIsLockedForTenSecondsWhateverTheAdDoes) {
    channel(false, false, true);
    // The bridge answers false, meaning no video was shown. The lock must hold in that case too.
    EngineHarness::installBridgeMethod(GAME_CLASS, "showRewardAd", "()Z", false);
    MenuLayer* menu = enterMenu();
    ASSERT_NE(menu, nullptr);
    Node* gold = menu->rewardMenu->getChildByTag(MenuLayer::FREE_GOLD_TAG);
    ASSERT_NE(gold, nullptr);
    const uint32_t goldBefore = GameData::shareData()->gold.getValue();
    tapNode(gold);
    EXPECT_EQ(EngineHarness::bridgeCallsTo("showRewardAd").size(), 1u);
    // The lock is the item's own disabled state, set by the tap itself before any time passes.
    EXPECT_FALSE(dynamic_cast<MenuItem*>(gold)->isEnabled());
    // 9.9 seconds and then 0.2 more straddle the ten-second limit: the tap at 9.9 adds no request,
    // the one at 10.1 does.
    stepSeconds(9.9);
    tapNode(gold);
    EXPECT_EQ(EngineHarness::bridgeCallsTo("showRewardAd").size(), 1u);
    stepSeconds(0.2);
    EXPECT_TRUE(dynamic_cast<MenuItem*>(gold)->isEnabled());
    tapNode(gold);
    EXPECT_EQ(EngineHarness::bridgeCallsTo("showRewardAd").size(), 2u);
    EXPECT_EQ(GameData::shareData()->gold.getValue(), goldBefore) << "the video pays when it is watched, not here";
}

// The reward grows by 100 a day at first but stands at 500 on the seventh day, not 700.
TEST_F(MenuLayerTest, TheSeventhDayOfLogOnShowsSevenAndFiveHundredAndPaysOnce) {
    GameData* record = GameData::shareData();
    // Days are whole numbers counted from the clock's milliseconds, the unit in which the record
    // keeps the last log-on.
    const auto today = static_cast<int32_t>(QMTools::qmGetMillisecond() / GameData::DAY_MS);
    record->logOnStreak = 6;
    // Six days in a row with the last one yesterday make today the seventh.
    record->lastLogOnDay = today - 1;
    const uint32_t gold = record->gold.getValue();
    // The message is due half a second after entry: absent at 0.45, present at 0.55. The gold is
    // paid at that same moment, not when the menu is built.
    enterMenu(0.45);
    EXPECT_EQ(prompt(), nullptr) << "half a second after the menu is built";
    EXPECT_EQ(record->gold.getValue(), gold);
    stepSeconds(0.1);
    ASSERT_NE(prompt(), nullptr);
    // The expected text is built from the same text table as the message, so the check does not
    // depend on its wording.
    const std::string format = QMTextManager::getInstance()->getStringByName("continue_log_info");
    EXPECT_EQ(prompt()->label->getString(), QMTools::getFormattedString(format.c_str(), 7, 500));
    EXPECT_EQ(prompt()->type, PROMPT_TOUCH_CLOSE);
    EXPECT_EQ(record->gold.getValue(), gold + 500);
    EXPECT_EQ(record->logOnStreak, 7);

    // Back to the menu the same day: no second payment.
    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    stepFrames(1);
    // A full second is well past the half-second delay, so a message that was still due would be
    // showing by now.
    enterMenu(1.0);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(record->gold.getValue(), gold + 500);
}

TEST_F(MenuLayerTest, ABrokenRunStartsAgainAtOneDayAndADamagedStreakEarnsNothing) {
    struct Case {
        int32_t streak;
        int32_t daysSinceLast;
        int shownDays;  // 0: no message
        uint32_t paid;
    };
    const auto today = static_cast<int32_t>(QMTools::qmGetMillisecond() / GameData::DAY_MS);
    // A streak of 4 last continued three days ago is broken and restarts at 1, paying 100. A
    // streak of 2 continued yesterday becomes 3 and pays 300. The negative streak also dates from
    // yesterday, yet it brings neither a message nor gold.
    for (Case c : {Case{4, 3, 1, 100}, Case{2, 1, 3, 300}, Case{-5, 1, 0, 0}}) {
        SCOPED_TRACE(c.streak);
        GameData* record = GameData::shareData();
        record->logOnStreak = c.streak;
        record->lastLogOnDay = today - c.daysSinceLast;
        // Read anew for each case, because all cases pay into the same record.
        const uint32_t gold = record->gold.getValue();
        logic()->gotoSceneById(SCENE_ROOM_SELECT);
        stepFrames(1);
        enterMenu(0.6);
        EXPECT_EQ(record->gold.getValue(), gold + c.paid);
        if (c.shownDays == 0) {
            EXPECT_EQ(prompt(), nullptr);
            // Without a message there is no label to read below.
            continue;
        }
        ASSERT_NE(prompt(), nullptr);
        const std::string format = QMTextManager::getInstance()->getStringByName("continue_log_info");
        EXPECT_EQ(prompt()->label->getString(),
                  QMTools::getFormattedString(format.c_str(), c.shownDays, static_cast<int>(c.paid)));
    }
}

// One press does one thing: while the shop is open it only closes the shop, and the exit view is
// asked for by the next press.
TEST_F(MenuLayerTest, TheBackKeyClosesTheShopFirstThenAsksForTheExitView) {
    EngineHarness::installBridgeMethod(QM_CLASS, "showExitView", "()V");
    MenuLayer* menu = enterMenu();
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getMainItem(1));
    // Panels are children of the scene beside the menu layer, found by a tag they share.
    auto* panel = dynamic_cast<StoreLayer*>(running()->getChildByTag(PANEL_TAG));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), MenuLayer::PANEL_Z);
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(menu->title->getScale(), 0.0f) << "the banner makes room for the panel";
    EXPECT_FLOAT_EQ(menu->getMainItem(0)->getScale(), 0.0f);

    pressBack();
    // Quitting begins with the press, but the panel stays in the scene while it shrinks: still
    // there after 0.3 seconds, gone after 0.6.
    EXPECT_TRUE(panel->isQuitting());
    EXPECT_EQ(exitViews(), 0u);
    stepSeconds(0.3);
    ASSERT_EQ(running()->getChildByTag(PANEL_TAG), panel) << "still shrinking";
    stepSeconds(0.3);
    EXPECT_EQ(running()->getChildByTag(PANEL_TAG), nullptr);
    // The banner needs this extra time to grow back once the panel has gone.
    stepSeconds(0.5);
    EXPECT_NEAR(menu->title->getScale(), menu->titleScale, 1e-4) << "the banner is back";
    EXPECT_NEAR(menu->getMainItem(0)->getScale(), 1.0f, 1e-4);

    pressBack();
    EXPECT_EQ(exitViews(), 1u);
    // With nothing left to close, each press asks again; the menu does not remember the earlier
    // request.
    pressBack();
    EXPECT_EQ(exitViews(), 2u);
}

TEST_F(MenuLayerTest, EachPanelButtonOpensItsPanelOverTheMenuAndItsCloseBringsTheBannerBack) {
    // Buttons are given as functions of the menu, since each case enters a new one and the old
    // nodes are gone. The type check tells the panels apart, as they share one tag.
    struct Case {
        const char* name;
        std::function<Node*(MenuLayer*)> button;
        std::function<bool(Node*)> isPanel;
    };
    const Case cases[] = {
        {"shop", [](MenuLayer* m) { return m->getMainItem(1); },
         [](Node* n) { return dynamic_cast<StoreLayer*>(n) != nullptr; }},
        {"achievements", [](MenuLayer* m) { return m->getMainItem(3); },
         [](Node* n) { return dynamic_cast<AchieveListLayer*>(n) != nullptr; }},
        {"settings", [](MenuLayer* m) { return m->getMainItem(4); },
         [](Node* n) { return dynamic_cast<SettingLayer*>(n) != nullptr; }},
        {"rate",
         [](MenuLayer* m) { return m->rewardMenu->getChildren().empty() ? nullptr : m->rewardMenu->getChildren()[0]; },
         [](Node* n) { return dynamic_cast<RateLayer*>(n) != nullptr; }},
    };
    // Comment on and free gold off, so that the rate button is the reward menu's only child and
    // therefore child 0.
    channel(false, true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic()->gotoSceneById(SCENE_ROOM_SELECT);
        stepFrames(1);
        MenuLayer* menu = enterMenu();
        ASSERT_NE(menu, nullptr);
        Node* button = c.button(menu);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        Node* panel = running()->getChildByTag(PANEL_TAG);
        ASSERT_TRUE(panel && c.isPanel(panel));
        EXPECT_EQ(panel->getLocalZOrder(), MenuLayer::PANEL_Z);
        stepSeconds(1.0);
        EXPECT_FLOAT_EQ(menu->getMainItem(0)->getScale(), 0.0f) << "the banner made room";
        tapNode(button);  // the panel takes every touch: no second panel
        EXPECT_EQ(running()->getChildByTag(PANEL_TAG), panel);
        pressBack();
        // Covers both the panel's shrinking and the banner's return, which follow one another.
        stepSeconds(1.2);
        EXPECT_EQ(running()->getChildByTag(PANEL_TAG), nullptr);
        EXPECT_NEAR(menu->getMainItem(0)->getScale(), 1.0f, 1e-4) << "the banner is back";
    }
}

TEST_F(MenuLayerTest, StartGoesThroughTheTutorialWhilePendingThenStraightToRoomSelection) {
    MenuLayer* menu = enterMenu();
    ASSERT_NE(menu, nullptr);
    // The rest relies on a fresh record whose tutorial has not been run.
    ASSERT_TRUE(GameData::shareData()->tutorialPending);
    tapNode(menu->getMainItem(0));
    tapNode(menu->getMainItem(0));  // a second press before the switch asks for nothing more
    // The flag is cleared by the press, before the tutorial has even loaded.
    EXPECT_FALSE(GameData::shareData()->tutorialPending);
    // The origin is where the tutorial returns when it ends: room selection here, the menu when
    // help opens it.
    EXPECT_EQ(logic()->originSceneId, SCENE_ROOM_SELECT);
    // The loading scene comes up on the next frame and hands over to the tutorial within 0.6
    // seconds.
    stepFrames(1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    stepSeconds(0.6);
    EXPECT_NE(dynamic_cast<TutorialsScene*>(running()), nullptr);
    logic()->backToOriginScene();
    stepFrames(1);
    EXPECT_NE(dynamic_cast<RoomSelectScene*>(running()), nullptr);

    logic()->gotoSceneById(SCENE_MENU);
    stepSeconds(1.0);
    // The earlier pointer went with its scene, so the layer is looked up again.
    menu = layerOf<MenuLayer>();
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getMainItem(0));
    // A single frame is enough now, as no loading scene comes between.
    stepFrames(1);
    EXPECT_NE(dynamic_cast<RoomSelectScene*>(running()), nullptr) << "no second tutorial";
}

TEST_F(MenuLayerTest, HelpRunsTheTutorialAndComesBackToTheMenu) {
    // With the tutorial already done, only the help button itself can be what starts it.
    GameData::shareData()->tutorialPending = false;
    MenuLayer* menu = enterMenu();
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getMainItem(2));
    EXPECT_EQ(logic()->originSceneId, SCENE_MENU);
    stepSeconds(0.6);
    EXPECT_NE(dynamic_cast<TutorialsScene*>(running()), nullptr);
    logic()->backToOriginScene();
    stepFrames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

TEST_F(MenuLayerTest, AnUpdatePromptSuppressesTheHouseAdsOtherwiseTheDialogIsTriedBeforeTheInterstitial) {
    struct Case {
        bool update;
        bool dialogShown;
        int dialogs;
        int interstitials;
    };
    // With an update neither ad is tried. Without one the dialog is tried first, and a true answer
    // ends it there; only a false answer leads on to the interstitial.
    for (Case c : {Case{true, false, 0, 0}, Case{false, true, 1, 0}, Case{false, false, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.update << c.dialogShown);
        int checks = 0, dialogs = 0, interstitials = 0;
        MenuLayer::RemoteHooks hooks;
        hooks.checkUpgrade = [&] {
            ++checks;
            return c.update;
        };
        hooks.showQMDialogAd = [&] {
            ++dialogs;
            return c.dialogShown;
        };
        hooks.showQMInterstitial = [&] {
            ++interstitials;
            return true;
        };
        MenuLayer::setRemoteHooks(hooks);
        logic()->gotoSceneById(SCENE_ROOM_SELECT);
        stepFrames(1);
        enterMenu(0.45);
        // The update check has already run at 0.45 seconds while the ads still wait, so its answer
        // is known when they come due.
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(dialogs, 0) << "half a second after entering";
        stepSeconds(1.0);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(interstitials, c.interstitials);
        // The hooks hold references to this round's counters and must be dropped before those go
        // out of scope.
        MenuLayer::setRemoteHooks({});
    }
}

// The first start: the daily reward's message comes first and is paid at once; the banner of
// the achievement it earns and the house dialog ad wait until the player has closed it.
TEST_F(MenuLayerTest, AtTheFirstStartTheBannerAndTheDialogAdWaitForTheDailyMessage) {
    int dialogs = 0;
    MenuLayer::RemoteHooks hooks;
    hooks.checkUpgrade = [] { return false; };
    hooks.showQMDialogAd = [&] {
        ++dialogs;
        return true;
    };
    MenuLayer::setRemoteHooks(hooks);
    GameData* record = GameData::shareData();
    // Day 0 lies far in the past, so the run of days starts again at one and pays 100: 1000
    // becomes 1100.
    record->lastLogOnDay = 0;
    record->gold = 1000u;
    // Emptied so that the achievement checked below is earned by this log-on and not left from
    // before.
    record->achievements = {};
    auto banners = [] {
        int n = 0;
        // A banner is recognised as a sprite placed directly on the scene at order 20. The
        // condition adds 1 or 0 to the count, and the cast gives null for other nodes.
        for (Node* child : running()->getChildren()) n += dynamic_cast<Sprite*>(child) && child->getLocalZOrder() == 20;
        return n;
    };
    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    stepFrames(1);
    enterMenu(1.0);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(record->gold.getValue(), 1100u) << "paid with the message";
    // The achievement is recorded at once; only its banner waits for the message to close.
    EXPECT_TRUE(record->achievements[3]);
    // Far longer than the ad's usual delay, so it is the open message that holds it back and not
    // the clock.
    stepSeconds(5.0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(banners(), 0);
    tap(20.0f, 600.0f);  // closes the message
    stepSeconds(0.6);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(banners(), 1);
    // Closing the message pays nothing further.
    EXPECT_EQ(record->gold.getValue(), 1100u);
    MenuLayer::setRemoteHooks({});
}

TEST_F(MenuLayerTest, TheBackKeyClosesAnInterstitialBeforeAskingForTheExitView) {
    EngineHarness::installBridgeMethod(QM_CLASS, "showExitView", "()V");
    enterMenu();
    // A picture from the game's own images, given as a full path, serves as the ad's image, so
    // nothing has to be downloaded.
    const std::string picture = FileUtils::getInstance()->fullPathForFilename("imgs/menu_bg.png");
    QMInterstitialNode* ad = QMInterstitialNode::createWithArguments(picture, "https://example.test/");
    ASSERT_NE(ad, nullptr);
    running()->addChild(ad, 99);
    pressBack();
    // No time is stepped between the press and this check: the ad leaves the scene at once,
    // whereas the shop first shrinks.
    EXPECT_EQ(ad->getParent(), nullptr) << "closed";
    EXPECT_EQ(exitViews(), 0u);
    pressBack();
    EXPECT_EQ(exitViews(), 1u);
}

}  // namespace
