#include "ccgamelibs/QMDataChangeListener.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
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
#include "hud/PromptLayer.h"
#include "menus/AchieveListLayer.h"
#include "menus/RateLayer.h"
#include "menus/SettingLayer.h"
#include "menus/ShowPrtScreenLayer.h"
#include "tests/menus/MenusFixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace engine;

constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
constexpr const char* SOUND_OUT = "sound/effect_button_out.wav";

class Opener : public Node {
public:
    static Opener* create() { return createAutoreleased<Opener>(); }
    void closed() { ++exits; }
    int exits = 0;
};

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
        stepSeconds(0.22);
        // Real time: the worker is slow under the sanitizers on a busy machine.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (panel->isWriting() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            stepFrames(1);
        }
        ASSERT_FALSE(panel->isWriting());
    }
    std::string writable(const std::string& name) const { return FileUtils::getInstance()->getWritablePath() + name; }

    Scene* scene = nullptr;
};

TEST_F(SidePanelsTest, TheAchievementListLightsEarnedRowsAndOpensOnTheFirst) {
    for (bool someEarned : {false, true}) {
        record()->achievements = {};
        if (someEarned) record()->achievements[0] = record()->achievements[33] = record()->achievements[7] = true;
        auto* panel = open<AchieveListLayer>();
        const std::vector<Node*>& rows = panel->getRows()->getChildren();
        ASSERT_EQ(rows.size(), 34u);
        const Size item = rows[0]->getContentSize();
        for (int i = 0; i < 34; ++i) {
            auto* row = dynamic_cast<Sprite*>(rows[static_cast<size_t>(i)]);
            const bool earned = record()->achievements[static_cast<size_t>(i)];
            EXPECT_TRUE(shows(row, earned ? "achieve_item_bg_act.png" : "achieve_item_bg_dis.png")) << i;
            EXPECT_FLOAT_EQ(row->getPositionY(), static_cast<float>(33 - i) * item.height) << i;
            auto* name = dynamic_cast<Label*>(row->getChildren()[0]);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->getString(), QMTextManager::getInstance()->getStringByName(("achieve_" + std::to_string(i)).c_str()));
            const Color4B expected = earned ? Color4B(95, 37, 18, 255) : Color4B(255, 255, 255, 255);
            EXPECT_EQ(name->getTextColor(), expected) << i;
        }
        // Row 0's top edge is the list's top edge.
        ScrollView* list = panel->getList();
        const Vec2 rowTop = rows[0]->convertToWorldSpace({0.0f, item.height});
        const Vec2 viewTop = list->convertToWorldSpace({0.0f, list->getViewSize().height});
        EXPECT_NEAR(rowTop.y, viewTop.y, 0.01f);
        scene->removeChild(panel);
        stepFrames(1);
    }
}

TEST_F(SidePanelsTest, ACloseItemPressedTwiceClosesOnceAndCallsTheOpenerOnce) {
    auto* opener = Opener::create();
    scene->addChild(opener);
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
        stepSeconds(0.1);
        press(close);
        EXPECT_EQ(opener->exits, 1) << c.name;
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_OUT})) << c.name;
        stepSeconds(0.45);
        EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr) << c.name;
    }
}

TEST_F(SidePanelsTest, SettingsEndAtOnePointOneSwitchTheSoundAndCloseWithOneSoundByKeyOrItem) {
    Notified listener;
    for (bool byKey : {false, true}) {
        QMSoundEngine::setBGMEnable(byKey);
        QMSoundEngine::setEffectEnable(true);
        auto* panel = open<SettingLayer>();
        EXPECT_FLOAT_EQ(panel->getScale(), 1.1f);
        EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), byKey ? 0u : 1u);
        EXPECT_EQ(panel->getSoundToggle()->getSelectedIndex(), 0u);
        press(panel->getMusicToggle());
        EXPECT_EQ(QMSoundEngine::isBGMEnable(), !byKey);
        EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), byKey ? 1u : 0u);
        press(panel->getSoundToggle());
        EXPECT_FALSE(QMSoundEngine::isEffectEnable());
        press(panel->getSoundToggle());
        EXPECT_TRUE(QMSoundEngine::isEffectEnable());
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_IN, SOUND_IN})) << "the press that turns effects back on is silent";

        record()->addAListener(&listener);
        listener.calls = 0;
        if (byKey) {
            panel->onQuit();  // what the menu's back key does
            panel->onQuit();  // and a second press during the shrink
        } else {
            press(panel->getCloseButton());
        }
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_OUT})) << byKey;
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(SettingLayer::SHEET));
        stepSeconds(0.52);
        stepFrames(1);
        EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(SettingLayer::SHEET));
        EXPECT_EQ(listener.calls, 1) << "the screen behind redraws when the panel goes";
        record()->removeAListener(&listener);
    }
}

TEST_F(SidePanelsTest, RatingPaysEveryTimeOpensTheStoreSavesAndThanks) {
    testsupport::EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "rateAppInStore", "()V");
    record()->gold = 100u;
    record()->propCount = {0, 1, 2, 3, 4};
    for (int round = 1; round <= 2; ++round) {
        auto* panel = open<RateLayer>();
        EXPECT_EQ(panel->getTag(), PANEL_TAG);
        press(panel->getRateButton());
        press(panel->getRateButton());  // ignored while closing
        EXPECT_EQ(record()->gold.getValue(), 100u + 500u * static_cast<unsigned>(round));
        EXPECT_EQ(record()->propCount, (std::array<int32_t, 5>{round, 1 + round, 2 + round, 3 + round, 4 + round}));
        EXPECT_TRUE(record()->hasRated);
        EXPECT_EQ(count(takeSounds(), SOUND_OUT), 1);
        auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->type, PROMPT_TOUCH_CLOSE);
        EXPECT_EQ(prompt->label->getString(), QMTextManager::getInstance()->getStringByName("rate_success_info"));
        stepSeconds(0.6);
        EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
        tap(10.0f, 10.0f);  // closes the prompt
        stepSeconds(1.0);
    }
    const size_t storeCalls = testsupport::EngineHarness::bridgeCallsTo("rateAppInStore").size();
    EXPECT_EQ(storeCalls, 2u);
    // Rating at the top of the gold counter holds it there.
    record()->gold = UINT32_MAX - 10u;
    press(open<RateLayer>()->getRateButton());
    EXPECT_EQ(record()->gold.getValue(), UINT32_MAX);

    GameData::releaseData();
    sandbox->restart();
    EXPECT_TRUE(record()->hasRated);
    EXPECT_EQ(record()->propCount[0], 3);
}

TEST_F(SidePanelsTest, TheScreenshotPanelIgnoresTouchesWhileGrowingThenShowsThePictureAndClosesOnAnOutsideTouch) {
    testsupport::EngineHarness::installBridgeMethod(PlatformHandler::PLATFORM_CLASS, "saveScreenShot", "()V");
    auto* panel = open<ShowPrtScreenLayer>(0.0f);
    stepSeconds(0.1);
    EXPECT_FALSE(panel->isContentShown());
    tap(5.0f, 5.0f);
    EXPECT_FALSE(panel->isQuitting());
    waitForPicture(panel);
    EXPECT_TRUE(panel->getBackground()->isVisible());
    ASSERT_NE(panel->getPicture(), nullptr);
    EXPECT_EQ(panel->getPicture()->getParent(), panel->getBackground());
    Image saved;
    ASSERT_TRUE(saved.loadFile(writable(ShowPrtScreenLayer::FILE_NAME)));
    EXPECT_EQ(saved.width, 1136);
    EXPECT_EQ(saved.height, 640);

    stepSeconds(0.7);
    ASSERT_TRUE(panel->isContentShown());
    tap(568.0f, 320.0f);  // inside the frame
    EXPECT_FALSE(panel->isQuitting());
    takeSounds();
    tap(5.0f, 5.0f);
    EXPECT_TRUE(panel->isQuitting());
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
    press(panel->getSaveButton());
    EXPECT_EQ(testsupport::EngineHarness::bridgeCallsTo("saveScreenShot").size(), 1u);
    EXPECT_TRUE(panel->isQuitting());
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{SOUND_IN, SOUND_OUT}));
    auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->label->getString(), QMTextManager::getInstance()->getStringByName("prompt_2"));
}

TEST_F(SidePanelsTest, AScreenshotThatCannotBeWrittenIsToldAndThePanelClosesEmpty) {
    testsupport::EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "showToast",
                                                    "(Ljava/lang/String;)V");
    AtomicFile::setFaultHook([](AtomicFile::Step step) { return step == AtomicFile::Step::Open; });
    auto* panel = open<ShowPrtScreenLayer>(0.0f);
    waitForPicture(panel);
    AtomicFile::setFaultHook(nullptr);
    EXPECT_FALSE(panel->getBackground()->isVisible());
    EXPECT_TRUE(panel->isQuitting());
    const auto toasts = testsupport::EngineHarness::bridgeCallsTo("showToast");
    ASSERT_EQ(toasts.size(), 1u);
    ASSERT_EQ(toasts[0].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(toasts[0].args[0]), QMTextManager::getInstance()->getStringByName("prtscreen_failed"));
    EXPECT_EQ(scene->getChildByTag(PromptLayer::PROMPT_TAG), nullptr) << "no success message";
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(writable(ShowPrtScreenLayer::FILE_NAME)));
    stepSeconds(0.6);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
}

TEST_F(SidePanelsTest, InTheHuntTheBarsGoWhileThePictureShowsAndComeBackWhenItCloses) {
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
    EXPECT_TRUE(hunt->isBarsShown());
    stepSeconds(0.6);
    EXPECT_EQ(hunt->getChildByTag(PANEL_TAG), nullptr);
}

TEST_F(SidePanelsTest, AScreenshotPanelClosedBeforeItsPictureIsWrittenLeavesTheBarsInPlace) {
    GameLogic::getInstance()->gotoSceneFromLoading(SCENE_GAME);
    stepSeconds(1.2);
    GameScene* hunt = GameScene::getSharedScene();
    ASSERT_EQ(running(), hunt);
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
        while (panel->isWriting() && panel->getParent() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            stepFrames(1);
        }
        stepFrames(1);
        EXPECT_TRUE(hunt->isBarsShown()) << closeAt;
        stepSeconds(0.6);
        EXPECT_EQ(hunt->getChildByTag(PANEL_TAG), nullptr) << closeAt;
        panel->release();
    }
}

}  // namespace
