/*
 * Tests the game's wrappers around the Java side with a bridge whose Java methods are lambdas
 * registered by the test. The bridge records lookups and calls separately, so a test can see what
 * was asked for even when no method answers. With nothing registered the wrappers give their
 * fallbacks; with methods registered they pass on the channel's ad type and hand back the result.
 * Channel switches and the more-games link come from functions given to setChannelSource, which is
 * shared state like the bridge, so both are reset around the tests.
 */
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/app/JavaBridge.h"
#include "engine/io/FileUtils.h"
#include "progression/GameData.h"
#include "shell/AppDelegate.h"
#include "shell/PlatformHandler.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::JavaBridge;
// Class paths are written with slashes, as JNI expects. The tests compare them with the recorded
// lookups, so they must match the strings the wrappers use exactly.
constexpr const char* GAME = "com/quillmoss/ccgamelibs/PlatformHandler";
constexpr const char* LIB = "com/quillmoss/ccgamelibs/QMPlatformHandler";

class PlatformHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaBridge::reset();
        // The rewarded video pays through the payer the start-up installs.
        AppDelegate::installGameHooks();
    }
    // Registered lambdas may capture this fixture or locals of a test, so they must be gone before
    // the next test runs.
    void TearDown() override {
        JavaBridge::reset();
        PlatformHandler::setChannelSource({});
    }
    // Records every toast the library shows.
    void captureToasts() {
        JavaBridge::registerStaticMethod(LIB, "showToast", "(Ljava/lang/String;)V",
                                         [this](const std::vector<JavaBridge::Arg>& args) {
                                             // The first argument is the toast's text. The empty
                                             // value returned afterwards stands for a Java void
                                             // result.
                                             toasts.push_back(std::get<std::string>(args.at(0)));
                                             return JavaBridge::Value{};
                                         });
    }
    std::vector<std::string> toasts;
};

// Describes one wrapper: call runs it, the three strings are the lookup it must make, args is what
// Java must receive, and result is what the registered method answers.
struct Wrapper {
    const char* classPath;
    const char* method;
    const char* signature;
    std::function<void()> call;
    std::vector<JavaBridge::Arg> args;
    JavaBridge::Value result;
};

// The 3 in the interstitial rows is the ad type returned by the channel source in the test with
// registered methods. The fallback test uses neither args nor result.
std::vector<Wrapper> wrappers() {
    return {
        {LIB, "rateAppInStore", "()V", [] { PlatformHandler::rateAppInStore(); }, {}, {}},
        {GAME,
         "getChannelId",
         "()Ljava/lang/String;",
         [] { (void)PlatformHandler::getChannelId(); },
         {},
         std::string("store7")},
        {GAME, "loadInterstitialByAdShowType", "(I)V", [] { PlatformHandler::loadInterstitial(); }, {3}, {}},
        {GAME, "showInterstitialByAdShowType", "(I)Z", [] { (void)PlatformHandler::showInterstitial(); }, {3}, true},
        {GAME, "loadRewardAd", "()V", [] { PlatformHandler::loadRewardAd(); }, {}, {}},
        {GAME, "showRewardAd", "()Z", [] { PlatformHandler::showRewardAd(); }, {}, true},
        {GAME, "saveScreenShot", "()V", [] { PlatformHandler::saveScreenShot(); }, {}, {}},
    };
}

TEST_F(PlatformHandlerTest, FallbacksWithoutTheJavaSide) {
    EXPECT_EQ(PlatformHandler::getChannelId(), "quillmoss");
    EXPECT_FALSE(PlatformHandler::showInterstitial());
    EXPECT_FALSE(PlatformHandler::isBannerAdReady());
    for (const Wrapper& w : wrappers()) {
        // Clearing before each wrapper makes the first lookup belong to it. Later lookups are not
        // compared, since a failed reward ad also tries to show a toast.
        JavaBridge::clearRecords();
        w.call();
        ASSERT_FALSE(JavaBridge::getLookups().empty()) << w.method;
        const JavaBridge::MethodInfo& lookup = JavaBridge::getLookups()[0];
        EXPECT_EQ(lookup.classPath, w.classPath);
        EXPECT_EQ(lookup.methodName, w.method);
        EXPECT_EQ(lookup.signature, w.signature);
        // The lookup was recorded but found no method, so nothing may have been called.
        EXPECT_TRUE(JavaBridge::getCalls().empty());
    }
    // Channel switches default to off until the configuration installs its section.
    EXPECT_FALSE(PlatformHandler::isShowMoreGameBtn());
    EXPECT_FALSE(PlatformHandler::isShowCommentBtn());
    EXPECT_FALSE(PlatformHandler::isShowShareBtn());
    EXPECT_FALSE(PlatformHandler::isShowFreeGoldBtn());
}

TEST_F(PlatformHandlerTest, RegisteredMethodsAreCalledWithTheChannelAdType) {
    // Only the first function, the ad type, is given; the empty ones leave the other settings at
    // their defaults.
    PlatformHandler::setChannelSource({[] { return 3; }, {}, {}, {}, {}, {}});
    for (const Wrapper& w : wrappers()) {
        // The result is copied into the lambda because the list from wrappers() is destroyed after
        // this loop, while the registered method is called later.
        JavaBridge::Value result = w.result;
        JavaBridge::registerStaticMethod(w.classPath, w.method, w.signature,
                                         [result](const std::vector<JavaBridge::Arg>&) { return result; });
    }
    for (const Wrapper& w : wrappers()) {
        JavaBridge::clearRecords();
        w.call();
        // Exactly one call is expected, so a wrapper that reached Java twice would fail here.
        ASSERT_EQ(JavaBridge::getCalls().size(), 1u) << w.method;
        EXPECT_EQ(JavaBridge::getCalls()[0].classPath, w.classPath);
        EXPECT_EQ(JavaBridge::getCalls()[0].methodName, w.method);
        EXPECT_EQ(JavaBridge::getCalls()[0].args, w.args) << w.method;
    }
    EXPECT_EQ(PlatformHandler::getChannelId(), "store7");
    EXPECT_TRUE(PlatformHandler::showInterstitial());
    // Java's null channel id falls back too.
    JavaBridge::registerStaticMethod(GAME, "getChannelId", "()Ljava/lang/String;",
                                     [](const std::vector<JavaBridge::Arg>&) { return JavaBridge::Value{}; });
    EXPECT_EQ(PlatformHandler::getChannelId(), "quillmoss");
}

TEST_F(PlatformHandlerTest, RewardAdFailureShowsTheToastAndPaysNothing) {
    SettingsSandbox sandbox;
    // Releasing the shared record makes the next access create one inside the sandbox, so the gold
    // read below does not come from an earlier test.
    GameData::releaseData();
    unsigned gold = GameData::shareData()->gold.getValue();
    captureToasts();
    PlatformHandler::showRewardAd();  // no method
    bool available = false;
    // The lambda captures the flag by reference, so changing it later changes Java's answer
    // without registering again.
    JavaBridge::registerStaticMethod(GAME, "showRewardAd", "()Z",
                                     [&](const std::vector<JavaBridge::Arg>&) { return JavaBridge::Value{available}; });
    PlatformHandler::showRewardAd();  // Java says no video
    // Two failures, one from the missing method and one from the answer false, give the same toast
    // twice.
    EXPECT_EQ(toasts, (std::vector<std::string>(2, "获取广告失败，无法获取奖励，请稍后再试!")));
    available = true;
    PlatformHandler::showRewardAd();
    // A video that starts adds no toast and no gold. The payment waits for the success callback.
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_EQ(GameData::shareData()->gold.getValue(), gold);

    // The finished video arrives through the entry point and pays 100.
    Java_com_quillmoss_ccgamelibs_PlatformHandler_rewardAdSuccess(nullptr, nullptr);
    EXPECT_EQ(GameData::shareData()->gold.getValue(), gold + 100);
    // Both singletons are released while the sandbox still exists, so later tests do not inherit
    // this record or its texts.
    GameData::releaseData();
    QMTextManager::releaseInstance();
}

// The failure toast speaks the player's language; Chinese keeps its fixed text exactly.
TEST_F(PlatformHandlerTest, RewardAdFailureSpeaksThePlayersLanguage) {
    SettingsSandbox sandbox;
    // The search paths are shared by the whole process, so the old ones are kept and put back at
    // the end.
    const std::vector<std::string> searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
    captureToasts();
    struct Case {
        const char* language;
        std::string toast;
    };
    for (const Case& c :
         {Case{"zh", "获取广告失败，无法获取奖励，请稍后再试!"},
          Case{"en", "Could not load a video. No reward this time, please try again later!"},
          Case{"fr", "Impossible de charger la vidéo. Pas de récompense cette fois, réessayez plus tard\u00a0!"},
          Case{"ja", "動画を読み込めませんでした。\nごほうびはもらえません。後でもう一度お試しください！"}}) {
        SCOPED_TRACE(c.language);
        engine::Application::getInstance()->setLanguageOverride(c.language);
        // The text manager is dropped after each language change, so the next toast is read by a
        // new one in that language.
        QMTextManager::releaseInstance();
        toasts.clear();
        // No reward method is registered in this test, so each call takes the failure path.
        PlatformHandler::showRewardAd();
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
    }
    engine::Application::getInstance()->setLanguageOverride("");
    QMTextManager::releaseInstance();
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
}

TEST_F(PlatformHandlerTest, MoreGamesOpensTheChannelLink) {
    std::vector<std::string> opened;
    JavaBridge::registerStaticMethod(LIB, "openWebUrl", "(Ljava/lang/String;)V",
                                     [&](const std::vector<JavaBridge::Arg>& args) {
                                         opened.push_back(std::get<std::string>(args.at(0)));
                                         return JavaBridge::Value{};
                                     });
    // Without a channel source there is no link, so the browser must not be opened at all.
    PlatformHandler::showMoreGame();
    EXPECT_TRUE(opened.empty());
    // The three true functions switch on more games, comments and free gold. The share function is
    // left empty, so that switch stays off, and the last function supplies the link to open.
    PlatformHandler::setChannelSource({{},
                                       [] { return true; },
                                       [] { return true; },
                                       {},
                                       [] { return true; },
                                       [] { return std::string("http://example.org/games"); }});
    PlatformHandler::showMoreGame();
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/games"}));
    EXPECT_TRUE(PlatformHandler::isShowMoreGameBtn());
    EXPECT_TRUE(PlatformHandler::isShowCommentBtn());
    EXPECT_FALSE(PlatformHandler::isShowShareBtn());
    EXPECT_TRUE(PlatformHandler::isShowFreeGoldBtn());
}

}  // namespace
