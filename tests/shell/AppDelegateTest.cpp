/*
 * Drives the application from launch through the splash, the menu and the direct start routes,
 * using simulated time and touches. Each test launches its own AppDelegate, steps the clock by set
 * amounts and then looks at the running scene, the scene id and the player's record. Waits are
 * chosen to fall just before and just after a timed change, so altering a duration in the shell
 * means adjusting the sums here. Saving is checked by reading the record back into a second
 * GameData.
 */
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "widgets/PromptLayer.h"
#include "shell/AppDelegate.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/SplashLayer.h"
#include "shell/SplashScene.h"
#include "shell/TutorialsScene.h"
#include "tests/shell/ShellFixture.h"

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace engine;

// Asks the director afresh on each call, so the result changes when a scene is replaced.
Scene* running() { return Director::getInstance()->getRunningScene(); }

// Sheets that must be loaded after launch on both the splash route and the direct route, since
// later screens count on them.
const char* const sharedSheets[] = {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist",
                                    "comm_res/freegold.plist"};

class AppDelegateTest : public ShellFixture {
protected:
    // The record as a new process would read it from the settings file.
    std::unique_ptr<GameData> storedRecord() {
        sandbox->restart();
        // Fills a separate object, because reading GameData::shareData() would not show whether
        // the values had been saved.
        auto record = std::make_unique<GameData>();
        record->getNecessaryData();
        return record;
    }

    // GoogleTest builds a new fixture for each test, so a start scene set in one does not carry
    // over to the next.
    AppDelegate app;
};

TEST_F(AppDelegateTest, StartUpShowsTheSplashForOneSecondThenTheMenuWhateverIsTouched) {
    // Set to a different value first, so that finding 0.02 afterwards proves the launch set it.
    Director::getInstance()->setAnimationInterval(0.5);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    Director* director = Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.02);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), Size(1136, 640));

    auto* splash = dynamic_cast<SplashScene*>(running());
    ASSERT_NE(splash, nullptr);
    // Exactly one child is required before the first is taken.
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    Node* layer = splash->getChildren()[0];
    ASSERT_NE(dynamic_cast<SplashLayer*>(layer), nullptr);
    bool titleShown = false, adviceShown = false;
    for (Node* child : layer->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            titleShown = titleShown || label->getString() == "健康游戏忠告";
            adviceShown = adviceShown || label->getString().find("合理安排时间，享受健康生活。") != std::string::npos;
        }
    }
    EXPECT_TRUE(titleShown);
    EXPECT_TRUE(adviceShown);
    for (const char* sheet : sharedSheets)
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet));

    // The eight waits add up to 0.96 s, just short of the splash's one second, while the taps move
    // across the screen from x=100 to x=800. The further 0.06 s brings the total to 1.02 s.
    for (int i = 0; i < 8; ++i) {
        tap(100.0f + 100.0f * i, 320.0f);
        stepSeconds(0.12);
    }
    EXPECT_EQ(running(), splash);
    EXPECT_EQ(logic()->currentSceneId, -1);
    stepSeconds(0.06);
    stepFrames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
    EXPECT_EQ(logic()->currentSceneId, SCENE_MENU);
    for (const char* sheet : sharedSheets) {
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << "kept for the run";
    }
}

TEST_F(AppDelegateTest, TheBackgroundSavesTheRecordAndStopsTheLoopTheForegroundRestartsItWhereItWas) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepSeconds(0.5);
    // Larger than 2147483647, the highest signed 32-bit value, so saving the gold through a signed
    // int would show.
    GameData::shareData()->gold = 3000000000u;
    GameData::shareData()->experience = 77;

    Application::getInstance()->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    uint64_t frames = Director::getInstance()->getTotalFrames();
    // Five seconds pass without a frame being counted. They must not count towards the splash
    // either: 0.5 + 0.46 = 0.96 s leaves it showing, and 0.06 s more ends it.
    stepSeconds(5.0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);

    std::unique_ptr<GameData> stored = storedRecord();
    EXPECT_EQ(stored->gold.getValue(), 3000000000u);
    EXPECT_EQ(stored->experience, 77);

    Application::getInstance()->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    stepSeconds(0.46);
    EXPECT_NE(dynamic_cast<SplashScene*>(running()), nullptr) << "the splash timer resumes where it stopped";
    stepSeconds(0.06);
    stepFrames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

TEST_F(AppDelegateTest, AnExtraRewardPaysSavesAndShowsATouchToClosePrompt) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Past the menu's daily log-on message, which the reward's message then replaces.
    stepSeconds(1.6);
    ASSERT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
    // Read only once the menu is up, so any change start-up made to the gold is already included.
    unsigned before = GameData::shareData()->gold.getValue();

    extraRewardCallback(250);
    EXPECT_EQ(GameData::shareData()->gold.getValue(), before + 250);
    auto* prompt = dynamic_cast<PromptLayer*>(running()->getChildByTag(PromptLayer::PROMPT_TAG));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->type, PROMPT_TOUCH_CLOSE);
    std::string format = QMTextManager::getInstance()->getStringByName("extra_reward_info");
    // Without a placeholder the comparison below would pass even if the amount were left out of
    // the message.
    ASSERT_NE(format.find('%'), std::string::npos);
    EXPECT_EQ(prompt->label->getString(), QMTools::getFormattedString(format.c_str(), 250));

    EXPECT_EQ(storedRecord()->gold.getValue(), before + 250) << "saved at once";

    stepSeconds(5.0);
    EXPECT_EQ(running()->getChildByTag(PromptLayer::PROMPT_TAG), prompt) << "stays until touched";
    tap(568, 320);
    stepSeconds(0.6);
    EXPECT_EQ(running()->getChildByTag(PromptLayer::PROMPT_TAG), nullptr);
}

TEST_F(AppDelegateTest, TheRecordShowsItsMessagesThroughThePromptBox) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepSeconds(1.1);
    // Five gold cannot pay six, so the call must return false and raise the prompt by itself.
    GameData::shareData()->gold = 5u;
    EXPECT_FALSE(GameData::shareData()->reduceMoney(6));
    auto* prompt = dynamic_cast<PromptLayer*>(running()->getChildByTag(PromptLayer::PROMPT_TAG));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->label->getString(), QMTextManager::getInstance()->getStringByName("prompt_1"));
}

TEST_F(AppDelegateTest, ADeveloperStartEntersTheSceneThroughTheSwitcher) {
    EXPECT_EQ(AppDelegate::sceneFromName("menu"), SCENE_MENU);
    EXPECT_EQ(AppDelegate::sceneFromName("room"), SCENE_ROOM_SELECT);
    EXPECT_EQ(AppDelegate::sceneFromName("game"), SCENE_GAME);
    EXPECT_EQ(AppDelegate::sceneFromName("tutorial"), SCENE_TUTORIAL);
    // A name without a start scene gives an empty optional, not a default scene.
    EXPECT_EQ(AppDelegate::sceneFromName("splash"), std::nullopt);

    // The start scene has to be set before launching, which is when it is acted on.
    app.setStartScene(SCENE_TUTORIAL);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (const char* sheet : sharedSheets)
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet));
    stepFrames(1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    stepSeconds(0.52);
    EXPECT_NE(dynamic_cast<TutorialsScene*>(running()), nullptr);
    logic()->backToOriginScene();
    stepFrames(1);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

TEST_F(AppDelegateTest, ADeveloperStartIntoTheHuntGoesThroughTheLoadingScreen) {
    app.setStartScene(SCENE_GAME);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepFrames(1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    // The id stays at -1 while the loading screen shows and becomes SCENE_GAME only with the hunt
    // itself.
    EXPECT_EQ(logic()->currentSceneId, -1);
    stepSeconds(0.52);
    EXPECT_EQ(running(), GameScene::getSharedScene());
    EXPECT_EQ(logic()->currentSceneId, SCENE_GAME);
}

}  // namespace
