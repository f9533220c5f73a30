// The start-up's link to the remote configuration, against a real server on 127.0.0.1: the
// channel, the menu's house ads, the bridge's channel switches and the review reward.
#include "ccgamelibs/QMConfigManager.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "engine/app/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "shell/AppDelegate.h"
#include "shell/MenuScene.h"
#include "shell/PlatformHandler.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ConfigTestServer.h"
#include "widgets/PromptLayer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testsupport::EngineHarness;

// Runs the whole start-up against one local server shared by the suite. Each test gets its own
// AppDelegate, because the test framework builds a new fixture object per test.
class RemoteConfigStartTest : public ShellFixture {
protected:
    static void SetUpTestSuite() {
        // libcurl's global set-up has to come before any other use of the library, so it runs
        // before the server is created. The tear-down goes in reverse and cleans up libcurl last.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        server = new ConfigTestServer();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        curl_global_cleanup();
    }
    void SetUp() override {
        ShellFixture::SetUp();
        // Drops the answers and hit counts of the test before, so the counts checked below belong
        // to this test alone.
        server->clear();
        // The version and channel must be in place before the app starts, since they decide how
        // the document is read. The channel "xiaomi" selects the section of that name.
        EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "getAppVersion",
                                           "()Ljava/lang/String;", engine::JavaBridge::Value{std::string("2.0.0")});
        EngineHarness::installBridgeMethod(PlatformHandler::PLATFORM_CLASS, "getChannelId", "()Ljava/lang/String;",
                                           engine::JavaBridge::Value{std::string("xiaomi")});
        EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "showWebDialog",
                                           "(Ljava/lang/String;Ljava/lang/String;Z)V");
    }
    void TearDown() override {
        // The client is destroyed before the shared tear-down, so that no request is left over
        // while the rest is taken apart.
        engine::HttpClient::destroyInstance();
        ShellFixture::TearDown();
    }
    // Waits until the configuration has finished loading. Frames are stepped so the engine can
    // handle the answer, and the short sleep gives the server's real work time to proceed. After 8
    // seconds of wall-clock time it gives up and returns false.
    static bool settle() {
        auto start = std::chrono::steady_clock::now();
        while (QMConfigManager::getInstance()->getIsLoading()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(8)) return false;
            EngineHarness::stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Static because the suite's set-up and tear-down are static and run without a fixture object.
    static ConfigTestServer* server;
    AppDelegate app;
};

ConfigTestServer* RemoteConfigStartTest::server = nullptr;

TEST_F(RemoteConfigStartTest, TheGameFollowsTheDocumentFetchedAtStart) {
    // The general comment_reward is 300 and the one under "xiaomi" is 400, so the reward paid
    // below shows which value wins. No comment button switch is given, so that one must stay off.
    server->set("/app/fowlnet/fowlnet.json", ConfigTestServer::answer(200, R"({
      "channel_setting": {"in_review_version": "0.1", "is_show_more_game_btn": true, "is_show_free_gold_btn": true},
      "comment_setting": {"comment_key": "k1", "comment_reward": 300},
      "xiaomi": {"comment_setting": {"comment_reward": 400}},
      "qm_dialog_ad": {"is_ad_enable": true, "ad_list": [{"ad_msg": "Try Reef Rush", "ad_url": "https://example.org/r"}]}
    })"));
    EXPECT_FALSE(PlatformHandler::isShowFreeGoldBtn());
    // The address has to be set before the launch, because the start itself begins the fetch.
    app.setConfigUrl(server->url("/app/fowlnet/fowlnet.json"));
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(QMConfigManager::getInstance()->getGameCount(), 1) << "the start is counted";
    ASSERT_TRUE(settle());
    EXPECT_EQ(server->hits("/app/fowlnet/fowlnet.json"), 1);
    EXPECT_TRUE(PlatformHandler::isShowMoreGameBtn());
    EXPECT_TRUE(PlatformHandler::isShowFreeGoldBtn());
    EXPECT_FALSE(PlatformHandler::isShowCommentBtn());

    // The menu comes after the splash with the first day's reward; once its message is
    // closed, one house dialog ad follows.
    stepSeconds(1.6);
    // The splash is over after 1.6 s. Another 0.6 s brings up the daily message, which has to hold
    // back the house ad.
    ASSERT_NE(dynamic_cast<MenuScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    stepSeconds(0.6);
    ASSERT_NE(engine::Director::getInstance()->getRunningScene()->getChildByTag(PromptLayer::PROMPT_TAG), nullptr);
    EXPECT_TRUE(EngineHarness::bridgeCallsTo("showWebDialog").empty()) << "not over the daily message";
    // The message stays open for another second before the tap near the corner closes it; the ad
    // must then appear within 0.6 s.
    stepSeconds(1.0);
    tap(20.0f, 600.0f);
    stepSeconds(0.6);
    auto dialogs = EngineHarness::bridgeCallsTo("showWebDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(std::get<std::string>(dialogs[0].args[0]), "Try Reef Rush");

    // The phone side reports a finished review: the channel's reward is paid once, with its message.
    unsigned before = GameData::shareData()->gold.getValue();
    // The callback is sent twice on purpose. The gold may rise by 400 and not by 800, so the
    // second report pays nothing.
    Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(nullptr, nullptr);
    Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(nullptr, nullptr);
    EXPECT_EQ(GameData::shareData()->gold.getValue(), before + 400);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene()->getChildByTag(PromptLayer::PROMPT_TAG), nullptr);
}

TEST_F(RemoteConfigStartTest, WithoutAnAddressNothingIsFetchedAndTheDefaultsHold) {
    // No address is set before this launch, which is the one difference in how the app is started.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepSeconds(2.2);
    EXPECT_EQ(server->totalHits(), 0);
    // Zero hits alone could miss a request still on its way, so the client's queue has to be empty
    // as well.
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
    EXPECT_FALSE(PlatformHandler::isShowMoreGameBtn());
    EXPECT_TRUE(EngineHarness::bridgeCallsTo("showWebDialog").empty());
}

}  // namespace
