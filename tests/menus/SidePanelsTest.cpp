/*
 * Opens the achievement, settings, rating and screenshot panels one at a time and checks what they
 * show, what they change in the record and how they close. Most tests put the panel under
 * PANEL_TAG on an empty scene, let it grow, act on it and then look the tag up again to see that
 * it has gone; the last two use the running hunt as the parent, because its bars react to the
 * screenshot panel. Screenshots are written by a worker thread, so those tests wait in real time
 * as well as in stepped frames, while platform calls are recorded or, in one test, carried out by
 * the desktop bridge.
 */
#include "ccgamelibs/QMDataChangeListener.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "widgets/PromptLayer.h"
#include "menus/AchieveListLayer.h"
#include "menus/RateLayer.h"
#include "menus/SettingLayer.h"
#include "menus/ShowPrtScreenLayer.h"
#include "platform/DesktopBridge.h"
#include "tests/menus/MenusFixture.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace engine;

constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
constexpr const char* SOUND_OUT = "sound/effect_button_out.wav";

// Counts how often a closing panel calls back. It is a node, so adding it to the scene keeps it
// alive once its creation reference is released, for as long as panels may call it.
class Opener : public Node {
public:
    static Opener* create() { return createAutoreleased<Opener>(); }
    void closed() { ++exits; }
    int exits = 0;
};

// Counts the record's change notices. The tests keep it on the stack, so it has to be removed from
// the record before it goes out of scope.
class Notified : public QMDataChangeListener {
public:
    void datachangeHandler() override { ++calls; }
    int calls = 0;
};

class SidePanelsTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        scene = runEmptyScene();
    }
    template <typename T>
    T* open(float grow = 0.6f) {
        // The default wait outlasts the opening growth, so buttons accept presses when this
        // returns; passing 0 lets a test act while the panel still grows. Sounds made by opening
        // are discarded.
        T* panel = T::create();
        EXPECT_NE(panel, nullptr);
        scene->addChild(panel, 5, PANEL_TAG);
        stepSeconds(grow);
        takeSounds();
        return panel;
    }
    static bool shows(Sprite* sprite, const char* frame) {
        return sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    // Frames until the screenshot panel has written (or failed to write) its file.
    static void waitForPicture(ShowPrtScreenLayer* panel) {
        // Stepped time first, so the panel can get as far as starting its capture before it is
        // polled.
        stepSeconds(0.22);
        // Real time: the worker is slow under the sanitizers on a busy machine.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (panel->isWriting() && std::chrono::steady_clock::now() < giveUp) {
            // The sleep gives the worker real time, and the frame lets the panel notice on this
            // thread that the write has ended; either alone would not finish the wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            stepFrames(1);
        }
        // A fatal failure here leaves only this helper; the calling test carries on.
        ASSERT_FALSE(panel->isWriting());
    }
    std::string writable(const std::string& name) const { return FileUtils::getInstance()->getWritablePath() + name; }

    Scene* scene = nullptr;
};

TEST_F(SidePanelsTest, TheAchievementListLightsEarnedRowsAndOpensOnTheFirst) {
    for (bool someEarned : {false, true}) {
        record()->achievements = {};
        // The first and last rows and one between them, so an index off by one at either end shows
        // up.
        if (someEarned) record()->achievements[0] = record()->achievements[33] = record()->achievements[7] = true;
        auto* panel = open<AchieveListLayer>();
        const std::vector<Node*>& rows = panel->getRows()->getChildren();
        ASSERT_EQ(rows.size(), 34u);
        const Size item = rows[0]->getContentSize();
        for (int i = 0; i < 34; ++i) {
            auto* row = dynamic_cast<Sprite*>(rows[static_cast<size_t>(i)]);
            const bool earned = record()->achievements[static_cast<size_t>(i)];
            EXPECT_TRUE(shows(row, earned ? "achieve_item_bg_act.png" : "achieve_item_bg_dis.png")) << i;
            // Y grows upwards, so the order is reversed: row 0 sits at 33 item heights and row 33
            // at 0.
            EXPECT_FLOAT_EQ(row->getPositionY(), static_cast<float>(33 - i) * item.height) << i;
            auto* name = dynamic_cast<Label*>(row->getChildren()[0]);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->getString(),
                      QMTextManager::getInstance()->getStringByName(("achieve_" + std::to_string(i)).c_str()));
            const Color4B expected = earned ? Color4B(95, 37, 18, 255) : Color4B(255, 255, 255, 255);
            EXPECT_EQ(name->getTextColor(), expected) << i;
        }
        // Row 0's top edge is the list's top edge.
        ScrollView* list = panel->getList();
        // The row lies in the scrolled container and the list outside it, so both edges are taken
        // to world space before they are compared.
        const Vec2 rowTop = rows[0]->convertToWorldSpace({0.0f, item.height});
        const Vec2 viewTop = list->convertToWorldSpace({0.0f, list->getViewSize().height});
        EXPECT_NEAR(rowTop.y, viewTop.y, 0.01f);
        // Removed directly, without the closing animation, so the second pass opens its panel on
        // an empty scene.
        scene->removeChild(panel);
        stepFrames(1);
    }
}

// A locked achievement that counts something shows how far the player is (capped at the goal);
// earned rows and those without a count show none, and a long name stays clear of the figure.
TEST_F(SidePanelsTest, LockedCountedAchievementsShowTheProgressTowardThem) {
    Application::getInstance()->setLanguageOverride("ru");
    QMTextManager::releaseInstance();
    record()->achievements = {};
    record()->achievements[1] = true;  // earned: no figure although it counts
    record()->caughtTotal = 437;
    record()->caughtByKind[9] = 250;  // past its goal of 200, not earned (the rule wants exactly 200)
    // Level 12 is past the goal of 10 in row 7, which is capped to 10 / 10, and short of the 15 in
    // row 8, which shows 12 / 15.
    record()->level = 12;
    auto* panel = open<AchieveListLayer>();
    const std::vector<Node*>& rows = panel->getRows()->getChildren();
    ASSERT_EQ(rows.size(), 34u);
    auto progressOf = [&](int i) -> Label* {
        return dynamic_cast<Label*>(rows[static_cast<size_t>(i)]->getChildByTag(AchieveListLayer::PROGRESS_TAG));
    };
    const struct {
        int index;
        const char* text;  // null: no figure
    } cases[] = {
        {0, nullptr},                                            // the first catch counts to one: nothing to show
        {1, nullptr},      {2, "437 / 100000"}, {7, "10 / 10"},  // a level passed shows as reached
        {8, "12 / 15"},    {18, nullptr},                        // rating counts nothing
        {24, "200 / 200"}, {25, "0 / 200"},
    };
    // Row 24 caps 250 catches at its goal of 200, and row 25 shows 0 / 200: a count of zero still
    // gets a figure, unlike a row that counts nothing.
    for (const auto& c : cases) {
        Label* progress = progressOf(c.index);
        if (!c.text) {
            EXPECT_EQ(progress, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(progress, nullptr) << c.index;
        EXPECT_EQ(progress->getString(), c.text) << c.index;
    }
    // Goes over all rows, not just the cases above. Both boxes are in the row's coordinates: the
    // name must end before the figure begins, and the figure must end within the row.
    for (int i = 0; i < 34; ++i) {
        Label* progress = progressOf(i);
        if (!progress) continue;
        auto* name = dynamic_cast<Label*>(rows[static_cast<size_t>(i)]->getChildren()[0]);
        ASSERT_NE(name, nullptr);
        EXPECT_LT(name->getBoundingBox().getMaxX(), progress->getBoundingBox().getMinX()) << "row " << i;
        EXPECT_LE(progress->getBoundingBox().getMaxX(), rows[0]->getContentSize().width) << "row " << i;
    }
}

// The wheel scrolls the list as a drag does and stops at the same ends; beneath the open list
// nothing else turns.
TEST_F(SidePanelsTest, TheWheelScrollsTheAchievementsWithinTheEndsOfADrag) {
    auto* panel = open<AchieveListLayer>();
    ScrollView* list = panel->getList();
    const Vec2 top = list->getContentOffset();
    // The smallest offset shows the first row; scrolling towards later rows raises y until the
    // largest offset shows the last one.
    ASSERT_EQ(top, list->minContainerOffset());
    const Vec2 middle = list->convertToWorldSpace(Vec2(list->getViewSize().width / 2, list->getViewSize().height / 2));
    scroll(middle, 1);
    EXPECT_EQ(list->getContentOffset(), top) << "already at the first row";
    scroll(middle, -3);
    // Negative notches go down the list: three of them raise the offset by three wheel steps.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top.y + 3 * ScrollView::WHEEL_STEP);
    // Far more notches than the list is long, so the offset has to stop at the end and not run
    // past it.
    scroll(middle, -1000);
    EXPECT_EQ(list->getContentOffset(), list->maxContainerOffset()) << "the last row, where a drag stops";
    scroll(middle, 1000);
    EXPECT_EQ(list->getContentOffset(), top);
    // Three notches down from the first row would move the list if it took them, so an unchanged
    // offset shows that the pointer's place matters.
    scroll(Vec2(5, 5), -3);  // beside the panel
    EXPECT_EQ(list->getContentOffset(), top);
}

TEST_F(SidePanelsTest, ACloseItemPressedTwiceClosesOnceAndCallsTheOpenerOnce) {
    auto* opener = Opener::create();
    scene->addChild(opener);
    // The close buttons belong to the concrete panels, so each case pairs an opener with a getter
    // that casts back to the type that same opener created.
    struct Case {
        const char* name;
        std::function<QMExitableLayer*()> open;
        std::function<Node*(QMExitableLayer*)> close;
    };
    const Case cases[] = {
        {"achievements", [this] { return open<AchieveListLayer>(); },
         [](QMExitableLayer* p) -> Node* { return static_cast<AchieveListLayer*>(p)->getCloseButton(); }},
        {"settings", [this] { return open<SettingLayer>(); },
         [](QMExitableLayer* p) -> Node* { return static_cast<SettingLayer*>(p)->getCloseButton(); }},
        {"rating", [this] { return open<RateLayer>(); },
         [](QMExitableLayer* p) -> Node* { return static_cast<RateLayer*>(p)->getCloseButton(); }},
    };
    for (const Case& c : cases) {
        opener->exits = 0;
        QMExitableLayer* panel = c.open();
        panel->setExitCallback(opener, &Opener::closed);
        Node* close = c.close(panel);
        press(close);
        // Long enough for the closing to be under way, short enough for the panel to be still
        // there to receive the second press.
        stepSeconds(0.1);
        press(close);
        // The callback has already run although the panel is still shrinking, so the opener hears
        // of the close before the panel has left the scene.
        EXPECT_EQ(opener->exits, 1) << c.name;
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_OUT})) << c.name;
        stepSeconds(0.45);
        EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr) << c.name;
    }
}

TEST_F(SidePanelsTest, SettingsEndAtOnePointOneSwitchTheSoundAndCloseWithOneSoundByKeyOrItem) {
    Notified listener;
    // The flag picks the way of closing and also the music's starting state, so the music toggle
    // is tried in both directions.
    for (bool byKey : {false, true}) {
        QMSoundEngine::setBGMEnable(byKey);
        QMSoundEngine::setEffectEnable(true);
        auto* panel = open<SettingLayer>();
        EXPECT_FLOAT_EQ(panel->getScale(), 1.1f);
        // Index 0 means on and 1 means off: with byKey false the music starts disabled and the
        // toggle stands at 1.
        EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), byKey ? 0u : 1u);
        EXPECT_EQ(panel->getSoundToggle()->getSelectedIndex(), 0u);
        press(panel->getMusicToggle());
        EXPECT_EQ(QMSoundEngine::isBGMEnable(), !byKey);
        EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), byKey ? 1u : 0u);
        // Three presses make two sounds: the music press and the one that turns effects off are
        // heard, and the last is not.
        press(panel->getSoundToggle());
        EXPECT_FALSE(QMSoundEngine::isEffectEnable());
        press(panel->getSoundToggle());
        EXPECT_TRUE(QMSoundEngine::isEffectEnable());
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_IN, SOUND_IN}))
            << "the press that turns effects back on is silent";

        // Registered after the toggles and zeroed, so only notices that come from the closing are
        // counted.
        record()->addAListener(&listener);
        listener.calls = 0;
        if (byKey) {
            panel->onQuit();  // what the menu's back key does
            panel->onQuit();  // and a second press during the shrink
        } else {
            press(panel->getCloseButton());
        }
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_OUT})) << byKey;
        // The panel is still drawn while it shrinks, so its sheet must stay loaded until the panel
        // has gone; the checks after the wait expect it unloaded.
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(SettingLayer::SHEET));
        stepSeconds(0.52);
        stepFrames(1);
        EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(SettingLayer::SHEET));
        EXPECT_EQ(listener.calls, 1) << "the screen behind redraws when the panel goes";
        // The next pass registers the same listener again, and it must not stay registered when
        // the test returns.
        record()->removeAListener(&listener);
    }
}

// The reward is paid once per record; afterwards the panel thanks the player and its button
// only opens the store page again, even after a restart.
TEST_F(SidePanelsTest, RatingPaysOncePerRecordThenThePanelThanks) {
    testsupport::EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "rateAppInStore", "()V");
    QMTextManager* texts = QMTextManager::getInstance();
    // The reward is 500 gold and one of each prop: 100 becomes 600 and 0, 1, 2, 3, 4 becomes 1, 2,
    // 3, 4, 5. Later rounds expect the same totals, so a second payment would show.
    record()->gold = 100u;
    record()->propCount = {0, 1, 2, 3, 4};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 3) {
            // Drops the record held in memory, so the next record() after the restart has to read
            // the stored one; hasRated must have been saved for round 3 to thank.
            GameData::releaseData();
            sandbox->restart();
        }
        auto* panel = open<RateLayer>();
        EXPECT_EQ(panel->getTag(), PANEL_TAG);
        EXPECT_EQ(panel->getInfoLabel()->getString(),
                  texts->getStringByName(round == 1 ? "rate_info" : "rate_thanks_info"));
        press(panel->getRateButton());
        press(panel->getRateButton());  // ignored while closing
        EXPECT_EQ(record()->gold.getValue(), 600u);
        EXPECT_EQ(record()->propCount, (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(record()->hasRated);
        EXPECT_EQ(count(takeSounds(), SOUND_OUT), 1);
        // The calls add up over the test, so two presses in a round must raise the count by just
        // one.
        EXPECT_EQ(testsupport::EngineHarness::bridgeCallsTo("rateAppInStore").size(), static_cast<size_t>(round));
        auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
        if (round == 1) {
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->type, PROMPT_TOUCH_CLOSE);
            EXPECT_EQ(prompt->label->getString(), texts->getStringByName("rate_success_info"));
        } else {
            EXPECT_EQ(prompt, nullptr) << "no reward, no reward message";
        }
        stepSeconds(0.6);
        EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
        tap(10.0f, 10.0f);  // closes the prompt
        // Lets the prompt go, so that one left from round 1 is not found by the lookup in round 2.
        stepSeconds(1.0);
    }
    // A record that never rated, at the top of the gold counter, is held there.
    record()->hasRated = false;
    // Adding 500 to a value 10 below the maximum would wrap around to 489; the counter has to stop
    // at the maximum.
    record()->gold = UINT32_MAX - 10u;
    press(open<RateLayer>()->getRateButton());
    EXPECT_EQ(record()->gold.getValue(), UINT32_MAX);
}

TEST_F(SidePanelsTest, TheScreenshotPanelIgnoresTouchesWhileGrowingThenShowsThePictureAndClosesOnAnOutsideTouch) {
    testsupport::EngineHarness::installBridgeMethod(PlatformHandler::PLATFORM_CLASS, "saveScreenShot", "()V");
    auto* panel = open<ShowPrtScreenLayer>(0.0f);
    // Still within the growth: the same outside touch that closes the panel later must do nothing
    // now.
    stepSeconds(0.1);
    EXPECT_FALSE(panel->isContentShown());
    tap(5.0f, 5.0f);
    EXPECT_FALSE(panel->isQuitting());
    waitForPicture(panel);
    EXPECT_TRUE(panel->getBackground()->isVisible());
    ASSERT_NE(panel->getPicture(), nullptr);
    EXPECT_EQ(panel->getPicture()->getParent(), panel->getBackground());
    // Read back from disk, so the check covers the written file and not just the sprite on screen.
    // It has the size of the whole screen, 1136 by 640.
    Image saved;
    ASSERT_TRUE(saved.loadFile(writable(ShowPrtScreenLayer::FILE_NAME)));
    EXPECT_EQ(saved.width, 1136);
    EXPECT_EQ(saved.height, 640);

    // The picture's frame needs its own time to appear after the write, and touches count only
    // from then on.
    stepSeconds(0.7);
    ASSERT_TRUE(panel->isContentShown());
    // The middle of the 1136 by 640 screen, which the frame covers.
    tap(568.0f, 320.0f);  // inside the frame
    EXPECT_FALSE(panel->isQuitting());
    takeSounds();
    tap(5.0f, 5.0f);
    EXPECT_TRUE(panel->isQuitting());
    // A second touch while closing adds no sound: the log below still holds one entry for both.
    tap(5.0f, 5.0f);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_OUT}));
    stepSeconds(0.6);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
}

TEST_F(SidePanelsTest, TheSaveButtonHandsThePictureOverThenClosesAndConfirms) {
    testsupport::EngineHarness::installBridgeMethod(PlatformHandler::PLATFORM_CLASS, "saveScreenShot", "()V");
    auto* panel = open<ShowPrtScreenLayer>(0.0f);
    waitForPicture(panel);
    stepSeconds(0.7);
    takeSounds();
    press(panel->getSaveButton());
    // Dropped because the first press has started the closing, so the platform is asked to save
    // just once.
    press(panel->getSaveButton());
    EXPECT_EQ(testsupport::EngineHarness::bridgeCallsTo("saveScreenShot").size(), 1u);
    EXPECT_TRUE(panel->isQuitting());
    // The button's own sound comes first and the closing sound second, both from the single
    // accepted press.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_IN, SOUND_OUT}));
    auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->label->getString(), QMTextManager::getInstance()->getStringByName("prompt_2"));
}

// On the desktop the picture is copied to the pictures folder: the player is told it was saved
// only when it really was, and told it was not when the copy failed (here the pictures folder
// is a file, so nothing can be written there).
TEST_F(SidePanelsTest, TheDesktopConfirmsOnlyAScreenshotItReallyStored) {
    // With the desktop bridge in place the save really copies a file, so the test can look at the
    // folder and not just at a recorded call.
    platform::DesktopBridge::install({"1.0.0", ""});
    const char* set = std::getenv("XDG_PICTURES_DIR");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell an unset variable from an empty one when the environment is
    // restored.
    const std::string previous = set ? set : "";
    TempFolder pictures;
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "unwritable");
        const std::string folder = pictures.file(writable ? "shots" : "taken");
        if (!writable) FileUtils::getInstance()->writeStringToFile("a file, not a folder", folder);
        setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
        auto* panel = open<ShowPrtScreenLayer>(0.0f);
        waitForPicture(panel);
        stepSeconds(0.7);
        press(panel->getSaveButton());
        // Gives the panel time to close and the prompt time to grow, which the scale check below
        // relies on.
        stepSeconds(0.6);
        auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->label->getString(),
                  QMTextManager::getInstance()->getStringByName(writable ? "prompt_2" : "prtscreen_failed"));
        EXPECT_GT(prompt->getScale(), 0.5f) << "the message is on screen";
        // The directory test is needed: in the unwritable pass the path is a regular file with
        // text in it, which is not empty either and would otherwise count as stored.
        EXPECT_EQ(std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder), writable);
        tap(10.0f, 10.0f);
        // Both the prompt and the panel must be gone before the next pass looks for its own.
        stepSeconds(1.0);
        EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
    }
    if (set)
        setenv("XDG_PICTURES_DIR", previous.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");
    // The bridge is shared by the whole process, so it is taken out before other tests install
    // their recorded methods.
    platform::DesktopBridge::uninstall();
}

TEST_F(SidePanelsTest, AScreenshotThatCannotBeWrittenIsToldAndThePanelClosesEmpty) {
    testsupport::EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "showToast",
                                                    "(Ljava/lang/String;)V");
    // Makes the write fail at its first step, opening the file, so no data reaches the disk.
    AtomicFile::setFaultHook([](AtomicFile::Step step) { return step == AtomicFile::Step::Open; });
    auto* panel = open<ShowPrtScreenLayer>(0.0f);
    waitForPicture(panel);
    // Cleared only after the worker has finished, since clearing it earlier could let the write
    // succeed. The hook is global and would otherwise fail later writes too.
    AtomicFile::setFaultHook(nullptr);
    EXPECT_FALSE(panel->getBackground()->isVisible());
    // The panel starts closing by itself, with no touch; its background stays hidden because there
    // is no picture to put in it.
    EXPECT_TRUE(panel->isQuitting());
    const auto toasts = testsupport::EngineHarness::bridgeCallsTo("showToast");
    ASSERT_EQ(toasts.size(), 1u);
    // Checked before the argument is read, as indexing an empty list would be undefined.
    ASSERT_EQ(toasts[0].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(toasts[0].args[0]),
              QMTextManager::getInstance()->getStringByName("prtscreen_failed"));
    EXPECT_EQ(scene->getChildByTag(PromptLayer::PROMPT_TAG), nullptr) << "no success message";
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(writable(ShowPrtScreenLayer::FILE_NAME)));
    stepSeconds(0.6);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
}

TEST_F(SidePanelsTest, InTheHuntTheBarsGoWhileThePictureShowsAndComeBackWhenItCloses) {
    // Replaces the empty scene from SetUp, so from here on panels are added to and looked up in
    // the hunt, not in the scene member.
    GameLogic::getInstance()->gotoSceneFromLoading(SCENE_GAME);
    stepSeconds(1.2);
    GameScene* hunt = GameScene::getSharedScene();
    ASSERT_NE(hunt, nullptr);
    ASSERT_EQ(running(), hunt);
    auto* panel = ShowPrtScreenLayer::create();
    hunt->addChild(panel, 1, PANEL_TAG);
    waitForPicture(panel);
    EXPECT_TRUE(panel->getBackground()->isVisible());
    EXPECT_FALSE(hunt->isBarsShown());
    stepSeconds(0.7);
    pressBack();  // the bottom bar closes the open panel
    EXPECT_TRUE(panel->isQuitting());
    // The bars return as soon as the closing starts, before the panel has shrunk away.
    EXPECT_TRUE(hunt->isBarsShown());
    stepSeconds(0.6);
    EXPECT_EQ(hunt->getChildByTag(PANEL_TAG), nullptr);
}

TEST_F(SidePanelsTest, AScreenshotPanelClosedBeforeItsPictureIsWrittenLeavesTheBarsInPlace) {
    GameLogic::getInstance()->gotoSceneFromLoading(SCENE_GAME);
    stepSeconds(1.2);
    GameScene* hunt = GameScene::getSharedScene();
    ASSERT_EQ(running(), hunt);
    // The first close falls within the growth, the second just after the 0.22 s that
    // waitForPicture allows before it polls, so the panel is closed at two different stages of its
    // work.
    for (double closeAt : {0.1, 0.25}) {
        auto* panel = ShowPrtScreenLayer::create();
        panel->retain();  // held here while the frames run on, past its removal
        hunt->addChild(panel, 1, PANEL_TAG);
        stepSeconds(closeAt);
        pressBack();
        ASSERT_TRUE(panel->isQuitting());
        // Until the write's end is handled, or the panel has left the hunt (its poll stops with
        // it, and the write's end can change nothing any more).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The parent is checked too because a panel that has left the hunt no longer polls, so
        // isWriting could stay true until the time limit. The extra reference keeps both calls
        // valid.
        while (panel->isWriting() && panel->getParent() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            stepFrames(1);
        }
        // One more frame, so that a late reaction to the finished write, such as hiding the bars,
        // would show before the check.
        stepFrames(1);
        EXPECT_TRUE(hunt->isBarsShown()) << closeAt;
        stepSeconds(0.6);
        EXPECT_EQ(hunt->getChildByTag(PANEL_TAG), nullptr) << closeAt;
        // Balances the retain above; the panel may be destroyed here and is not used again.
        panel->release();
    }
}

}  // namespace
