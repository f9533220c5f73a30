/*
 * Checks the main loop: when scenes are switched, in what order the work of a frame runs, how the
 * app pauses and resumes, and how the language is chosen. Probe scenes and callbacks append words
 * to one log, and the tests compare that log with the expected sequence. Frames run only when a
 * test steps the harness or enters the run loop, so each effect can be pinned to a frame. The
 * language test runs without the engine fixture and cleans up the application itself.
 */
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/NullBackend.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;
using testsupport::EngineTest;

namespace {

using Log = std::vector<std::string>;

// Writes its life cycle to a log that it does not own. The label tells scenes apart when two of
// them overlap during a switch.
struct ProbeScene : Scene {
    Log* log = nullptr;
    std::string label;
    static ProbeScene* make(Log* log, const std::string& label) {
        auto* s = new ProbeScene();
        // The log is set before init and before the scene is handed out, because the overrides and
        // the destructor use it without a null check.
        s->log = log;
        s->label = label;
        s->init();
        // The caller gets no ownership: a scene that nobody retains is destroyed when the pool
        // drains.
        s->autorelease();
        return s;
    }
    ~ProbeScene() override { log->push_back(label + " destroyed"); }
    void onEnter() override {
        // The base method runs first in each override, so a log entry means the engine's own part
        // of that step is done.
        Scene::onEnter();
        log->push_back(label + " enter");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(label + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log->push_back(label + " cleanup");
    }
};

// The log outlives tear-down, where the last scene is destroyed.
class DirectorTest : public EngineTest {
protected:
    // GoogleTest destroys the fixture only after TearDown, whereas a log local to a test body
    // would be gone before the last scene writes to it.
    Log log;
};

}  // namespace

TEST_F(DirectorTest, ReplaceTakesEffectAtTheStartOfTheNextFrameExitBeforeEnter) {
    Director* director = Director::getInstance();
    director->runWithScene(ProbeScene::make(&log, "A"));
    EXPECT_EQ(log, (Log{"A enter"}));
    ProbeScene* b = ProbeScene::make(&log, "B");
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_NE(director->getRunningScene(), b);
    // Marks the border between what replaceScene does at once and what waits for the frame: every
    // entry for the switch must come after it.
    log.push_back("frame");
    stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), b);
    // A was still in this frame's pool as well, so it dies when the pool drains.
    EXPECT_EQ(log, (Log{"A enter", "frame", "A exit", "A cleanup", "B enter", "A destroyed"}));
}

TEST_F(DirectorTest, SceneReplacedFromACallbackSwitchesOnTheFollowingFrame) {
    Director* director = Director::getInstance();
    ProbeScene* a = ProbeScene::make(&log, "A");
    director->runWithScene(a);
    a->runAction(Sequence::create(DelayTime::create(1.0f),
                                  CallFunc::create([&] { director->replaceScene(ProbeScene::make(&log, "B")); })));
    // The delay ends on frame 50, where the callback asks for the switch. A is therefore still
    // running after that frame, and B takes over at the start of frame 51.
    stepFrames(50);
    EXPECT_EQ(director->getRunningScene(), a);
    stepFrames(1);
    // Here A is destroyed before B enters, unlike in the test above: A left the pool many frames
    // ago, so nothing keeps it alive once the director lets go.
    EXPECT_EQ(log, (Log{"A enter", "A exit", "A cleanup", "A destroyed", "B enter"}));
    // A second replace before the frame keeps only the last one.
    director->replaceScene(ProbeScene::make(&log, "C"));
    // D displaces the waiting C, which never enters but must still be released.
    director->replaceScene(ProbeScene::make(&log, "D"));
    stepFrames(1);
    EXPECT_NE(std::find(log.begin(), log.end(), "D enter"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "C enter"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "C destroyed"), log.end());
}

TEST_F(DirectorTest, FrameOrderTimersActionsMainThreadServicesThenDraw) {
    Director* director = Director::getInstance();
    Scene* scene = runEmptyScene();
    int owner = 0;
    // Registered first but expected last, which shows that the order comes from the frame's phases
    // and not from registration. The address of owner serves only as a key for removal.
    director->addFrameService(&owner, [&] { log.push_back("service"); });
    scene->scheduleOnce([&](float) { log.push_back("timer"); }, 0.0f, "t");
    scene->runAction(CallFunc::create([&] { log.push_back("action"); }));
    director->getScheduler()->performFunctionInMainThread([&] { log.push_back("main thread"); });
    // Read before the step so that the check covers this frame alone: exactly one present.
    uint64_t presents = EngineHarness::backend().getPresentCount();
    stepFrames(1);
    EXPECT_EQ(log, (Log{"timer", "action", "main thread", "service"}));
    EXPECT_EQ(EngineHarness::backend().getPresentCount(), presents + 1);
    director->removeFrameService(&owner);
}

TEST_F(DirectorTest, FrameServiceRemovedByAnEarlierOneDoesNotRunThatFrame) {
    Director* director = Director::getInstance();
    runEmptyScene();
    int first = 0, second = 0, third = 0;
    // This callback changes the service list while the list is being run. Removal works at once,
    // so second is skipped, and adding third under the same key drops the old callback while the
    // new one has to wait a frame.
    director->addFrameService(&first, [&] {
        log.push_back("first");
        // The second's owner goes away; a replacement for the third waits for the next frame.
        director->removeFrameService(&second);
        director->addFrameService(&third, [&] { log.push_back("third again"); });
    });
    director->addFrameService(&second, [&] { log.push_back("second"); });
    director->addFrameService(&third, [&] { log.push_back("third"); });
    stepFrames(1);
    EXPECT_EQ(log, (Log{"first"}));
    // If first stayed, it would register third anew on the next frame and put it off again.
    director->removeFrameService(&first);
    stepFrames(1);
    EXPECT_EQ(log, (Log{"first", "third again"}));
    director->removeFrameService(&third);
}

TEST_F(DirectorTest, BackgroundStopsTheLoopAndRunsHooksForegroundRestarts) {
    Director* director = Director::getInstance();
    Scene* scene = runEmptyScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    Application* app = Application::getInstance();
    // The hook looks at the director to show that the loop has already stopped by the time hooks
    // run; otherwise the log would read "save while running".
    app->addBackgroundHook([&] { log.push_back(director->isAnimating() ? "save while running" : "save"); });
    app->addForegroundHook([&] { log.push_back("back"); });
    stepFrames(3);
    app->applicationDidEnterBackground();
    int64_t clockAtStop = Clock::getInstance()->nowMicros();
    // Steps taken in the background must neither tick the timer nor move the clock.
    stepFrames(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(Clock::getInstance()->nowMicros(), clockAtStop);
    app->applicationWillEnterForeground();
    stepFrames(2);
    // 3 ticks before the pause and 2 after it: the 10 missed frames are not caught up.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(log, (Log{"save", "back"}));
}

TEST_F(DirectorTest, RunLoopCountsFramesAndStopsWhenTheWindowCloses) {
    Director* director = Director::getInstance();
    runEmptyScene();
    uint64_t start = director->getTotalFrames();
    director->runFor(2.0);
    // 2 s at 0.02 s per frame is 100 frames; the difference is used because the total may not
    // start at zero.
    EXPECT_EQ(director->getTotalFrames() - start, 100u);
    int frames = 0;
    director->getScheduler()->schedule(
        [&](float) {
            // The quit request comes during frame 7, and run must return after that frame without
            // starting an eighth.
            if (++frames == 7) EngineHarness::backend().requestQuit();
        },
        director, 0.0f, false, "quit");
    director->run();
    EXPECT_EQ(frames, 7);
}

TEST_F(DirectorTest, SettingsAndSizes) {
    Director* director = Director::getInstance();
    director->setAnimationInterval(0.02);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.02);
    director->setAnimationInterval(0.0);  // ignored
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.02);
    director->setDisplayStats(false);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getWinSize(), Size(1136, 640));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
}

TEST(ApplicationLanguage, FromOverrideOrLocale) {
    struct Case {
        const char* code;
        LanguageType language;
        const char* shortCode;
    };
    // The short code is the part before the underscore or dot. An unlisted language keeps its
    // code, so de_DE gives kLanguageOther with "de", while the C and POSIX locales count as
    // English.
    const std::vector<Case> cases = {
        {"zh_CN.UTF-8", kLanguageChinese, "zh"},
        {"zh", kLanguageChinese, "zh"},
        {"en_US.UTF-8", kLanguageEnglish, "en"},
        {"fr_FR", kLanguageFrench, "fr"},
        {"ru", kLanguageRussian, "ru"},
        {"ko_KR", kLanguageKorean, "ko"},
        {"ja_JP.eucJP", kLanguageJapanese, "ja"},
        {"de_DE", kLanguageOther, "de"},
        {"C", kLanguageEnglish, "en"},
        {"POSIX", kLanguageEnglish, "en"},
    };
    Application* app = Application::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        app->setLanguageOverride(c.code);
        EXPECT_EQ(app->getCurrentLanguage(), c.language);
        EXPECT_EQ(app->getCurrentLanguageCode(), c.shortCode);
    }
    app->setLanguageOverride("");
    // Copied before setenv, which may invalidate the pointer from getenv. The null check matters
    // because a std::string cannot be built from a null pointer.
    std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(app->getCurrentLanguage(), kLanguageJapanese);
    // An empty copy is treated as "was not set", so the variable is removed again and later tests
    // see the environment they started with.
    if (saved.empty()) {
        unsetenv("LC_ALL");
    } else {
        setenv("LC_ALL", saved.c_str(), 1);
    }
    // Drops the instance together with its language override, so neither carries over into another
    // test.
    Application::destroyInstance();
}
