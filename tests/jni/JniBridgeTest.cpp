#include "ccgamelibs/QMConfigManager.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "engine/app/JavaBridge.h"
#include "engine/net/HttpResponse.h"
#include "progression/GameData.h"
#include "shell/PlatformHandler.h"
#include "tests/jni/JavaSideVm.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::JavaBridge;
using jvmtest::JavaSideVm;
using jvmtest::recorded;

const char16_t* const REWARD_AD_FAILED = u"获取广告失败，无法获取奖励，请稍后再试!";

// The bridge on its JNI backend against the recording Java side, in a real VM.
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaBridge::reset();
        JavaBridge::attachJavaVM(JavaSideVm::vm());
        JavaSideVm::resetJavaSide();
        JavaSideVm::clearOutput();
        PlatformHandler::setChannelSource(
            {[] { return 3; }, {}, {}, {}, {}, [] { return std::string("https://example.org/more"); }});
    }
    void TearDown() override {
        EXPECT_FALSE(JavaSideVm::clearPendingException()) << "the bridge left a Java exception pending";
        // -Xcheck:jni reports every misuse it sees (a call with an exception pending, a wrong
        // type, too many local references) as a warning.
        EXPECT_EQ(JavaSideVm::output().find("WARNING"), std::string::npos) << JavaSideVm::output();
        JavaBridge::detachJavaVM();
        JavaBridge::reset();
        PlatformHandler::setChannelSource({});
        QMPlatformHandler::setConfigCallbacks({});
    }
};

struct Wrapper {
    std::function<void()> call;
    std::string record;  // what the Java side was asked, one call per line
};

std::vector<Wrapper> wrappers() {
    return {
        {[] { (void)QMPlatformHandler::getAppVersion(); }, "getAppVersion()"},
        {[] { QMPlatformHandler::showCommentDialog("Rate us?"); }, "showCommentDialog(\"Rate us?\")"},
        {[] { QMPlatformHandler::showShareDialog("Tell friends", "https://example.org/get"); },
         "showShareDialog(\"Tell friends\", \"https://example.org/get\")"},
        {[] { QMPlatformHandler::showWebDialog("Update!", "https://example.org/new", true); },
         "showWebDialog(\"Update!\", \"https://example.org/new\", true)"},
        {[] { QMPlatformHandler::showWebDialog("", "", false); }, "showWebDialog(\"\", \"\", false)"},
        {[] { QMPlatformHandler::showTipsDialog("Tip"); }, "showTipsDialog(\"Tip\")"},
        {[] { QMPlatformHandler::simpleShareGame("Come hunt"); }, "simpleShareGame(\"Come hunt\")"},
        {[] { QMPlatformHandler::showToast(""); }, "showToast(\"\")"},
        {[] { QMPlatformHandler::openWebUrl("https://example.org/o"); }, "openWebUrl(\"https://example.org/o\")"},
        {[] { QMPlatformHandler::showExitView(); }, "showExitView()"},
        {[] { PlatformHandler::rateAppInStore(); }, "rateAppInStore()"},
        {[] { (void)PlatformHandler::getChannelId(); }, "getChannelId()"},
        {[] { PlatformHandler::loadInterstitial(); }, "loadInterstitialByAdShowType(3)"},
        {[] { (void)PlatformHandler::showInterstitial(); }, "showInterstitialByAdShowType(3)"},
        {[] { PlatformHandler::loadRewardAd(); }, "loadRewardAd()"},
        {[] { PlatformHandler::saveScreenShot(); }, "saveScreenShot()"},
        {[] { PlatformHandler::showMoreGame(); }, "openWebUrl(\"https://example.org/more\")"},
        // Empty texts suppress these; the rest have no Java side on this platform.
        {[] { QMPlatformHandler::showCommentDialog(""); }, ""},
        {[] { QMPlatformHandler::showShareDialog("Tell friends", ""); }, ""},
        {[] { QMPlatformHandler::simpleShareGame(""); }, ""},
        {[] {
             QMPlatformHandler::initGameCenter();
             QMPlatformHandler::submitScore(5, "board");
             QMPlatformHandler::submitScoreAndShowLB(5, "board");
             QMPlatformHandler::showLeadboard("board");
             PlatformHandler::setAdBannerVisible(true);
         },
         ""},
    };
}

TEST_F(JniBridgeTest, EveryWrapperReachesJavaByItsExactSignature) {
    for (const Wrapper& w : wrappers()) {
        w.call();
        EXPECT_EQ(JavaSideVm::takeRecord(), w.record);
    }
    EXPECT_FALSE(PlatformHandler::isBannerAdReady());
}

TEST_F(JniBridgeTest, ResultsAndTheirFallbacks) {
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "1.4.2");
    EXPECT_EQ(PlatformHandler::getChannelId(), "store7");
    JavaSideVm::answer("getAppVersion", nullptr);
    JavaSideVm::answer("getChannelId", nullptr);
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "1.0.0");
    EXPECT_EQ(PlatformHandler::getChannelId(), "quillmoss");

    EXPECT_FALSE(PlatformHandler::showInterstitial());
    JavaSideVm::answer("showInterstitialByAdShowType", u"true");
    EXPECT_TRUE(PlatformHandler::showInterstitial());

    // No video: the failure toast. A video: nothing more until rewardAdSuccess.
    PlatformHandler::showRewardAd();
    EXPECT_EQ(JavaSideVm::takeRecord(),
              "getAppVersion()\ngetChannelId()\ngetAppVersion()\ngetChannelId()\n"
              "showInterstitialByAdShowType(3)\nshowInterstitialByAdShowType(3)\n"
              "showRewardAd()\nshowToast(" +
                  recorded(REWARD_AD_FAILED) + ")");
    JavaSideVm::answer("showRewardAd", u"true");
    PlatformHandler::showRewardAd();
    EXPECT_EQ(JavaSideVm::takeRecord(), "showRewardAd()");

    // A Java exception is cleared and the caller takes its fallback; the next call works.
    for (const char* method : {"getAppVersion", "getChannelId", "showInterstitialByAdShowType", "showRewardAd"}) {
        JavaSideVm::throwFrom(method);
    }
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "1.0.0");
    EXPECT_EQ(PlatformHandler::getChannelId(), "quillmoss");
    EXPECT_FALSE(PlatformHandler::showInterstitial());
    PlatformHandler::showRewardAd();
    EXPECT_EQ(JavaSideVm::takeRecord(),
              "getAppVersion()\ngetChannelId()\nshowInterstitialByAdShowType(3)\n"
              "showRewardAd()\nshowToast(" +
                  recorded(REWARD_AD_FAILED) + ")");
}

TEST_F(JniBridgeTest, MissingClassOrMethodIsNotFoundAndLeavesNothingPending) {
    struct Lookup {
        const char* classPath;
        const char* method;
        const char* signature;
    };
    const Lookup missing[] = {
        {"com/quillmoss/ccgamelibs/NoSuchHandler", "showToast", "(Ljava/lang/String;)V"},
        {QMPlatformHandler::QM_PLATFORM_CLASS, "showToast", "(Ljava/lang/String;Z)V"},         // wrong signature
        {QMPlatformHandler::QM_PLATFORM_CLASS, "showtoast", "(Ljava/lang/String;)V"},          // wrong name
        {PlatformHandler::PLATFORM_CLASS, "rateAppInStore", "()V"},                            // the other class's
        {"com.quillmoss.ccgamelibs.QMPlatformHandler", "showToast", "(Ljava/lang/String;)V"},  // dotted path
    };
    for (const Lookup& l : missing) {
        JavaBridge::MethodInfo info;
        EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, l.classPath, l.method, l.signature)) << l.classPath;
        EXPECT_FALSE(JavaSideVm::clearPendingException()) << l.classPath << "." << l.method << l.signature;
        JavaBridge::callStaticVoidMethod(info, {std::string("x")});  // not found: no call
    }
    // Arguments that do not fit the signature are refused before Java is called.
    JavaBridge::MethodInfo toast;
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(toast, QMPlatformHandler::QM_PLATFORM_CLASS, "showToast",
                                                "(Ljava/lang/String;)V"));
    JavaBridge::callStaticVoidMethod(toast, {7});
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(toast, {std::string("x")}));
    EXPECT_EQ(JavaSideVm::takeRecord(), "");
    QMPlatformHandler::showToast("still here");
    EXPECT_EQ(JavaSideVm::takeRecord(), "showToast(\"still here\")");
}

TEST_F(JniBridgeTest, TextOutsideTheBasicPlaneCrossesWholeBothWays) {
    // Native to Java: a duck, a treble clef and Chinese, each UTF-16 unit as Java holds it.
    QMPlatformHandler::showToast("Duck \U0001F986, clef \U0001D11E, 鸟");
    EXPECT_EQ(JavaSideVm::takeRecord(), "showToast(" + recorded(u"Duck \U0001F986, clef \U0001D11E, 鸟") + ")");
    QMPlatformHandler::showShareDialog("\U0001F426", "https://example.org/\U0001F986");
    EXPECT_EQ(JavaSideVm::takeRecord(),
              "showShareDialog(" + recorded(u"\U0001F426") + ", " + recorded(u"https://example.org/\U0001F986") + ")");
    // Java to native.
    JavaSideVm::answer("getAppVersion", u"2.0 \U0001F986");
    JavaSideVm::answer("getChannelId", u"频道\U0001F426");
    EXPECT_EQ(QMPlatformHandler::getAppVersion(), "2.0 \U0001F986");
    EXPECT_EQ(PlatformHandler::getChannelId(), "频道\U0001F426");
    EXPECT_EQ(JavaSideVm::takeRecord(), "getAppVersion()\ngetChannelId()");
    // Malformed UTF-8 reaches Java as replacement characters, never as broken UTF-16.
    QMPlatformHandler::showToast("bad \xF0\x9F\xA6 end \xED\xA0\x80!");
    EXPECT_EQ(JavaSideVm::takeRecord(), "showToast(" + recorded(u"bad \uFFFD end \uFFFD\uFFFD\uFFFD!") + ")");
}

TEST_F(JniBridgeTest, NoLocalReferenceGrowsOverAThousandCalls) {
    JavaSideVm::answer("getAppVersion", u"9.9 \U0001F986");
    JavaSideVm::throwFrom("getChannelId");
    for (int round = 0; round < 1000; ++round) {
        for (const Wrapper& w : wrappers()) w.call();
        PlatformHandler::showRewardAd();
        JavaBridge::MethodInfo info;
        (void)JavaBridge::getStaticMethodInfo(info, "com/quillmoss/ccgamelibs/NoSuchHandler", "x", "()V");
        (void)JavaSideVm::takeRecord();
    }
    EXPECT_EQ(JavaSideVm::output().find("JNI local refs"), std::string::npos) << JavaSideVm::output();

    // The check itself: this thread holds no Java frame, so 40 references left behind show.
    JNIEnv* env = JavaSideVm::env();
    std::vector<jobject> leaked;
    for (int i = 0; i < 40; ++i) leaked.push_back(env->NewStringUTF("left behind"));
    QMPlatformHandler::showToast("one more call");
    EXPECT_NE(JavaSideVm::output().find("JNI local refs"), std::string::npos);
    for (jobject ref : leaked) env->DeleteLocalRef(ref);
    (void)JavaSideVm::takeRecord();
    JavaSideVm::clearOutput();
}

// Java calling the native entry points, bound here to the functions of this program.
class JniEntryPointTest : public JniBridgeTest {
protected:
    void SetUp() override {
        JniBridgeTest::SetUp();
        testsupport::EngineHarness::setUp();
        JavaSideVm::registerEntryPoints();
        GameData::releaseData();
    }
    void TearDown() override {
        QMConfigManager::releaseInstance();
        GameData::releaseData();
        testsupport::EngineHarness::tearDown();
        JniBridgeTest::TearDown();
    }
    // A manager with `document` applied, paying into `paid`.
    QMConfigManager* managerWith(const std::string& document) {
        QMConfigManager::releaseInstance();
        QMConfigManager* manager = QMConfigManager::getInstance();
        manager->setExtraRewardCallback([this](int amount) { paid.push_back(amount); });
        engine::HttpResponse response({}, 200, std::vector<char>(document.begin(), document.end()), "", true);
        manager->onLoadConfigFileCallback(nullptr, &response);
        (void)JavaSideVm::takeRecord();  // the document asks for the app version
        return manager;
    }
    std::vector<std::string> bridgeArgs(const char* method) {
        std::vector<std::string> args;
        for (const JavaBridge::Call& call : testsupport::EngineHarness::bridgeCallsTo(method)) {
            args.push_back(std::get<std::string>(call.args.at(0)));
        }
        return args;
    }

    SettingsSandbox sandbox;
    std::vector<int> paid;
};

TEST_F(JniEntryPointTest, ShareReviewReviewStateAndRewardedVideo) {
    QMConfigManager* manager = managerWith(R"({"channel_setting": {"in_review_version": "0.1"},
      "comment_setting": {"is_comment_enable": true, "comment_key": "spring", "comment_reward": 200},
      "share_setting": {"is_share_enable": true, "share_key": "s1", "share_reward_count": 70}})");
    EXPECT_FALSE(JavaSideVm::callPhone("inReview", "()Z"));

    // An empty (or null) text: no share sheet, the reward still paid, once per campaign.
    JavaSideVm::callPhone("share", "(Ljava/lang/String;)V", u"");
    JavaSideVm::callPhone("share", "(Ljava/lang/String;)V", nullptr);
    EXPECT_EQ(JavaSideVm::takeRecord(), "");
    EXPECT_EQ(paid, (std::vector<int>{70}));
    // Text outside the BMP arrives whole in native code and goes back whole to Java.
    JavaSideVm::callPhone("share", "(Ljava/lang/String;)V", u"Come hunt \U0001F986!");
    EXPECT_EQ(bridgeArgs("simpleShareGame"), (std::vector<std::string>{"Come hunt \U0001F986!"}));
    EXPECT_EQ(JavaSideVm::takeRecord(), "simpleShareGame(" + recorded(u"Come hunt \U0001F986!") + ")");
    EXPECT_EQ(paid, (std::vector<int>{70}));
    // The game's own share handler takes the request: nothing more happens.
    int ownShares = 0;
    manager->setShareCallback([&ownShares] { ++ownShares; });
    JavaSideVm::callPhone("share", "(Ljava/lang/String;)V", u"Come hunt");
    EXPECT_EQ(ownShares, 1);
    EXPECT_EQ(JavaSideVm::takeRecord(), "");

    // A finished review pays once, however often Java reports it.
    JavaSideVm::callPhone("reviewDone", "()V");
    JavaSideVm::callPhone("reviewDone", "()V");
    EXPECT_EQ(paid, (std::vector<int>{70, 200}));
    EXPECT_EQ(manager->getLastCommentKey(), "spring");

    // The rewarded video pays 100 gold.
    unsigned gold = GameData::shareData()->gold.getValue();
    JavaSideVm::callPhone("rewardVideoWatched", "()V");
    EXPECT_EQ(GameData::shareData()->gold.getValue(), gold + 100);

    // The review state follows the document: in review when it names this app version.
    managerWith(R"({"channel_setting": {"in_review_version": "1.4.2"}})");
    EXPECT_TRUE(JavaSideVm::callPhone("inReview", "()Z"));
}

}  // namespace
