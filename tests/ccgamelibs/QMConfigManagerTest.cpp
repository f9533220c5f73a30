/*
 * Runs QMConfigManager through whole app runs: a test serves a document from the local server,
 * lets the manager fetch it, plays hunts, and reads the result from the recorded phone calls, the
 * paid rewards, the settings store and the picture folder. restartApp stands between two runs, so
 * whatever is still known afterwards came from disk. Callbacks and records do not survive it,
 * which is why tests fetch the document and set the reward callback again after a restart.
 * Responses arrive only while frames are stepped.
 */
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "tests/ccgamelibs/ConfigFixture.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using testsupport::EngineHarness;

// A port on 127.0.0.1 that nobody listens on.
int closedPort() {
    // The address is zeroed, so the port asked for is 0 and the system picks a free one;
    // getsockname then tells which. Closing the socket without listen leaves a port where a
    // connection is refused at once rather than timing out.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Both at and std::get throw on a missing argument or one of another type, so a call with the
// wrong shape fails the test instead of giving a junk string.
std::string stringArg(const engine::JavaBridge::Call& call, size_t i) { return std::get<std::string>(call.args.at(i)); }

class QMConfigManagerTest : public ConfigFixture {
protected:
    // The base class goes first, since it brings up the harness. The signatures have to match the
    // argument lists the tests read back: one string for most methods, two for the share dialog,
    // and two strings and a boolean for the web dialog.
    void SetUp() override {
        ConfigFixture::SetUp();
        for (const char* method : {"showCommentDialog", "showShareDialog", "openWebUrl", "simpleShareGame"})
            EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, method,
                                               method == std::string("showShareDialog")
                                                   ? "(Ljava/lang/String;Ljava/lang/String;)V"
                                                   : "(Ljava/lang/String;)V");
        EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "showWebDialog",
                                           "(Ljava/lang/String;Ljava/lang/String;Z)V");
    }

    // Drops every library object and the store instance, as a new start of the app would.
    void restartApp() {
        // No new manager is made here. The next call to manager() builds one, and that counts as a
        // start of the app, so a test can still put values into the store before it.
        SettingsSandbox::releaseLibrarySingletons();
        sandbox.restart();
    }

    QMConfigManager* manager() { return QMConfigManager::getInstance(); }
    // Amounts passed to the reward callback, in order. It belongs to the test and not to the
    // manager, so it keeps adding up across restarts, and a size that stays at 1 means that later
    // runs paid nothing.
    std::vector<int> paid;
};

// Creating the manager already counts one game, so the first reading is 1. One hunt makes it 2,
// and the manager of the next run reads 2 from disk and counts its own start, giving 3.
TEST_F(QMConfigManagerTest, GamesAreCountedAtEveryStartAndEveryHuntAndKept) {
    EXPECT_EQ(manager()->getGameCount(), 1);
    EXPECT_EQ(manager()->getLastCommentKey(), "nil");
    EXPECT_EQ(manager()->getLastShareKey(), "nil");
    EXPECT_FALSE(manager()->gameOverAndCheck());
    EXPECT_EQ(manager()->getGameCount(), 2);
    restartApp();
    EXPECT_EQ(manager()->getGameCount(), 3);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(data_game_count_key), 3);

    // A count at the top of the range stays there.
    restartApp();
    // Written while no manager exists, so none can count on top of it or write over it. The flush
    // must succeed before the restart, because the next run reads the value from disk.
    engine::UserDefault::getInstance()->setIntegerForKey(data_game_count_key, INT_MAX);
    ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    restartApp();
    EXPECT_EQ(manager()->getGameCount(), INT_MAX);
    // The start has just tried to go past INT_MAX and this hunt tries again; a plain increment
    // would overflow a signed int.
    manager()->gameOverAndCheck();
    EXPECT_EQ(manager()->getGameCount(), INT_MAX);
}

// A prompt is due when the distance from n to base is a multiple of the interval, with the sign of
// the interval ignored: 15 - 5 = 10 fits 10, and 5 - 25 = -20 fits it too, so counts below the
// base can be due. An interval of 0 leaves only the base itself. The extreme rows need 64 bits:
// INT_MAX - INT_MIN is 4294967295, which does not fit in an int and leaves 2147483647 when divided
// by 2147483648, so it is not due.
TEST_F(QMConfigManagerTest, DueTestByBaseAndInterval) {
    struct Case {
        int64_t n, base, interval;
        bool due;
    };
    const std::vector<Case> cases = {
        {5, 5, 10, true},
        {15, 5, 10, true},
        {25, 5, 10, true},
        {6, 5, 10, false},
        {4, 5, 10, false},
        {5, 25, 10, true},
        {15, 25, 10, true},
        {-5, 5, 10, true},
        {7, 7, 0, true},
        {8, 7, 0, false},
        {1, 100, -1, true},
        {1000, 100, -1, true},
        {3, 0, -3, true},
        {4, 0, -3, false},
        {INT_MAX, INT_MIN, INT_MIN, false},
        {INT_MIN, INT_MAX, 1, true},
        {0, INT_MIN, INT_MIN, true},
        {INT_MAX, INT_MAX, INT_MIN, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMConfigManager::isPromptDue(c.n, c.base, c.interval), c.due)
            << c.n << " " << c.base << " " << c.interval;
    }
}

// The campaign key decides everything here: finishing a review stores the key, and while the
// stored key equals the document's, nothing is asked or paid.
TEST_F(QMConfigManagerTest, AReviewIsAskedWhenDueAndPaidOncePerCampaign) {
    const std::string campaign = R"({"channel_setting": {"in_review_version": "0.1"},
      "comment_setting": {"is_comment_enable": true, "comment_key": "spring", "comment_base_game_count": 3,
                          "comment_interval_count": 2, "comment_reward": 200, "comment_info": "Rate us?"}})";
    fetch(campaign);
    manager()->setExtraRewardCallback([this](int amount) { paid.push_back(amount); });
    // Start counted 1; hunts count 2, 3, 4, 5.
    std::vector<bool> asked;
    // With base 3 and interval 2 the counts 2, 3, 4, 5 lie -1, 0, 1 and 2 away from the base, so
    // the second and the fourth hunt ask. Being asked does not close the campaign; only a finished
    // review does.
    for (int hunt = 0; hunt < 4; ++hunt) asked.push_back(manager()->gameOverAndCheck());
    EXPECT_EQ(asked, (std::vector<bool>{false, true, false, true}));
    auto dialogs = EngineHarness::bridgeCallsTo("showCommentDialog");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(stringArg(dialogs[0], 0), "Rate us?");

    // The phone side reports the finished review, twice.
    Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(nullptr, nullptr);
    Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(nullptr, nullptr);
    // The first report pays 200 and stores the key. The second finds the key already stored and
    // pays nothing.
    EXPECT_EQ(paid, (std::vector<int>{200}));
    EXPECT_EQ(manager()->getLastCommentKey(), "spring");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(data_last_comment_key), "spring");
    // The last hunt asked at this count, so the refusal now comes from the stored key and not from
    // the interval.
    for (int hunt = 0; hunt < 4; ++hunt) EXPECT_FALSE(manager()->checkComment());

    // The next run with the same campaign asks nothing and pays nothing.
    restartApp();
    fetch(campaign);
    manager()->setExtraRewardCallback([this](int amount) { paid.push_back(amount); });
    // Any three counts in a row include a due one at interval 2, so it is the key read back from
    // disk that keeps the prompt away.
    for (int hunt = 0; hunt < 3; ++hunt) EXPECT_FALSE(manager()->gameOverAndCheck());
    manager()->commentEnd();
    EXPECT_EQ(paid.size(), 1u);

    // A new campaign with a reward that would wrap the gold: the campaign closes, nothing is paid.
    restartApp();
    fetch(R"({"channel_setting": {"in_review_version": "0.1"},
      "comment_setting": {"is_comment_enable": true, "comment_key": "summer", "comment_reward": -5}})");
    manager()->setExtraRewardCallback([this](int amount) { paid.push_back(amount); });
    // The amount of -5 must not reach the callback, yet the key is stored, so the campaign does
    // not come back on the next run.
    manager()->commentEnd();
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(manager()->getLastCommentKey(), "summer");
}

// The start counts 1 and the first hunt 2, which is the base, so the dialog opens at once. With
// interval 0 the next hunt, at 3, asks nothing.
TEST_F(QMConfigManagerTest, SharesPayOncePerCampaignAndOnlyWhenRewarded) {
    fetch(R"({"channel_setting": {"in_review_version": "0.1"},
      "share_setting": {"is_share_enable": true, "share_key": "s1", "share_base_game_count": 2,
                        "share_interval_game_count": 0, "share_reward_count": 70, "share_info": "Tell friends",
                        "share_url": "https://example.org/get"}})");
    manager()->setExtraRewardCallback([this](int amount) { paid.push_back(amount); });
    EXPECT_TRUE(manager()->gameOverAndCheck());  // count 2: the base
    auto dialogs = EngineHarness::bridgeCallsTo("showShareDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(stringArg(dialogs[0], 0), "Tell friends");
    EXPECT_EQ(stringArg(dialogs[0], 1), "https://example.org/get");
    EXPECT_FALSE(manager()->gameOverAndCheck());  // interval 0: only at the base

    // The player shares with an empty text: no share sheet, still paid, once.
    QMPlatformHandler::shareGameHandle("");
    // The second request has a text and opens the share sheet, but the key was stored by the first
    // one, so it pays nothing. That makes one sheet and one payment out of two requests, each from
    // a different request.
    QMPlatformHandler::shareGameHandle("text");
    EXPECT_EQ(paid, (std::vector<int>{70}));
    EXPECT_EQ(EngineHarness::bridgeCallsTo("simpleShareGame").size(), 1u);
    EXPECT_EQ(manager()->getLastShareKey(), "s1");

    // Without a reward the campaign still closes.
    restartApp();
    fetch(R"({"channel_setting": {"in_review_version": "0.1"},
      "share_setting": {"is_share_enable": true, "share_key": "s2", "share_reward_count": 70}})");
    manager()->setExtraRewardCallback([this](int amount) { paid.push_back(amount); });
    // The argument withholds the reward of 70, while the key is stored just as after a paid share.
    manager()->shareEnd(false);
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(manager()->getLastShareKey(), "s2");

    // The game's own share handler takes the request instead.
    int ownShares = 0;
    // The callback holds a reference to a local variable, so the request has to be made before the
    // test body ends.
    manager()->setShareCallback([&ownShares] { ++ownShares; });
    QMPlatformHandler::shareGameHandle("text");
    EXPECT_EQ(ownShares, 1);
    EXPECT_EQ(paid.size(), 1u);
}

// The same document is served with two versions: 2.1.0 equals the app's own and is not offered,
// 2.1.1 is.
TEST_F(QMConfigManagerTest, AnUpdateIsOfferedOnlyForANewerVersion) {
    setAppVersion("2.1.0");
    fetch(R"({"channel_setting": {"in_review_version": "0.1"},
      "update_setting": {"is_update_enable": true, "is_force_update": true, "update_version": "2.1.0",
                         "update_url": "https://example.org/u", "update_msg": "Update!"}})");
    EXPECT_FALSE(manager()->checkUpgrade());
    restartApp();
    fetch(R"({"channel_setting": {"in_review_version": "0.1"},
      "update_setting": {"is_update_enable": true, "is_force_update": true, "update_version": "2.1.1",
                         "update_url": "https://example.org/u", "update_msg": "Update!"}})");
    EXPECT_TRUE(manager()->checkUpgrade());
    auto dialogs = EngineHarness::bridgeCallsTo("showWebDialog");
    // A single recorded dialog means that the earlier check, with equal versions, opened none. Its
    // third argument carries the document's is_force_update.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(stringArg(dialogs[0], 0), "Update!");
    EXPECT_EQ(stringArg(dialogs[0], 1), "https://example.org/u");
    EXPECT_TRUE(std::get<bool>(dialogs[0].args.at(2)));
}

// shared.png is named four times, three times by the button ads and once by the interstitials, and
// must still be requested only once. Red and blue have different bytes, so comparing contents also
// shows that no picture was stored under another's name.
TEST_F(QMConfigManagerTest, PicturesAreDownloadedOnceAndOnlyOutsideReview) {
    std::string red = pngBytes(60, 40, 255, 0, 0);
    std::string blue = pngBytes(60, 40, 0, 0, 255);
    server->set("/imgs/shared.png", ConfigTestServer::answer(200, red, "image/png"));
    server->set("/imgs/blue.png", ConfigTestServer::answer(200, blue, "image/png"));
    server->set("/imgs/full.png", ConfigTestServer::answer(200, pngBytes(300, 200), "image/png"));
    // Only the review version differs between the runs, so a change in the number of requests
    // comes from the review state and not from the lists.
    auto document = [](const std::string& reviewVersion) {
        return R"({"channel_setting": {"in_review_version": ")" + reviewVersion + R"("},
          "qm_btn_ad": {"is_ad_enable": true, "ad_list": [
            {"nor_ad_url": ")" +
               server->url("/imgs/shared.png") + R"(", "dow_ad_url": ")" + server->url("/imgs/blue.png") + R"("},
            {"nor_ad_url": ")" +
               server->url("/imgs/shared.png") + R"(", "dow_ad_url": ")" + server->url("/imgs/shared.png") + R"("}]},
          "qm_insterstitial_ad": {"is_ad_enable": true, "ad_list": [
            {"ad_img_url": ")" +
               server->url("/imgs/full.png") + R"("},
            {"ad_img_url": ")" +
               server->url("/imgs/shared.png") + R"("}]}})";
    };

    fetch(document("2.0.0"));  // in review: nothing is fetched
    EXPECT_TRUE(manager()->getIsInReview());
    EXPECT_EQ(server->hits("/imgs/shared.png") + server->hits("/imgs/blue.png") + server->hits("/imgs/full.png"), 0);
    EXPECT_TRUE(pictureFolder().empty());

    restartApp();
    fetch(document("0.1"));
    EXPECT_EQ(server->hits("/imgs/shared.png"), 1);
    EXPECT_EQ(server->hits("/imgs/blue.png"), 1);
    EXPECT_EQ(server->hits("/imgs/full.png"), 1);
    auto pictures = pictureFolder();
    // The size is checked before the lookups below, because operator[] on a map adds an empty
    // entry for a name that is missing.
    EXPECT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures["shared.png"], red);
    EXPECT_EQ(pictures["blue.png"], blue);
    EXPECT_TRUE(QMBtnAdManager::getInstance()->getBtnAdDataByIndex(0)->getIsAdReady());
    EXPECT_EQ(QMBtnAdManager::getInstance()->getAdIndex(), 0);

    // The next start finds them on disk.
    restartApp();
    fetch(document("0.1"));
    // The server's counters run on across the restart, so a count still at 1 means that this run
    // made no request of its own.
    EXPECT_EQ(server->hits("/imgs/shared.png"), 1);
    EXPECT_EQ(server->hits("/imgs/full.png"), 1);
    EXPECT_TRUE(QMBtnAdManager::getInstance()->getBtnAdDataByIndex(0)->getIsAdReady());
}

// One bad answer. Either the document itself is bad and the picture fields stay empty, or the
// document is good and names a bad picture.
struct HostileCase {
    const char* name;
    ConfigTestServer::Route document;  // body "%P" is replaced by the bad picture's address
    std::string picturePath;           // served at this path when not empty
    ConfigTestServer::Route picture;
    std::string pictureUrl;  // the address the document names; "%S" stands for the server
};

// In every case: nothing crashes, nothing outside the picture folder is written, no picture is
// kept, the player's store is unchanged and no house ad is ready.
TEST_F(QMConfigManagerTest, HostileAnswersChangeNothingOutsideThePictureFolder) {
    auto doc = [](int status, std::string body, std::string type = "application/json") {
        ConfigTestServer::Route route;
        route.status = status;
        route.body = std::move(body);
        route.contentType = std::move(type);
        return route;
    };
    std::string wrongTypes = R"({"channel_setting": [], "comment_setting": {"is_comment_enable": 1,
        "comment_reward": "9999", "comment_key": 1}, "share_setting": null, "update_setting": {"is_update_enable":
        "true"}, "qm_btn_ad": {"is_ad_enable": "yes", "ad_list": {}}, "qm_dialog_ad": {"ad_list": [1, 2]},
        "qm_insterstitial_ad": {"is_ad_enable": 1}, "quillmoss": []})";
    // Review version 0.1 keeps the app out of review, since otherwise no picture would be
    // requested and the picture cases would pass without testing anything. The address stands in
    // two places, so both a button ad and an interstitial ask for it.
    const std::string adDocument = R"({"channel_setting": {"in_review_version": "0.1"},
        "qm_btn_ad": {"is_ad_enable": true, "ad_list": [{"nor_ad_url": "%P", "click_url": "http://x/"}]},
        "qm_insterstitial_ad": {"is_ad_enable": true, "ad_list": [{"ad_img_url": "%P"}]}})";
    // Valid and able to switch the review prompt on, so default records at the end show that the
    // slow transfer was given up and not merely late.
    ConfigTestServer::Route slow = doc(200, R"({"comment_setting": {"is_comment_enable": true}})");
    slow.dripMs = 300;
    ConfigTestServer::Route loop;
    // The target is the path the document itself is served at, so following it never ends.
    loop.redirect = "/loop.json";
    ConfigTestServer::Route pictureLoop;
    pictureLoop.redirect = "/imgs/loop.png";
    // The two pictures fail for one reason each: this one is small in bytes but 4096 wide, and the
    // next is 1200 by 1200, within the width limit, with 3 MB of zeros behind it.
    std::string hugePng = pngBytes(4096, 8);
    std::string oversized = pngBytes(1200, 1200) + std::string(3u << 20, '\0');
    std::string other = "http://127.0.0.1:" + std::to_string(closedPort());

    const std::vector<HostileCase> cases = {
        {"not JSON", doc(200, "this is not json"), "", {}, ""},
        {"truncated", doc(200, R"({"comment_setting": {"is_comment_enable": tr)"), "", {}, ""},
        {"10 MB", doc(200, "{\"a\": \"" + std::string(10u << 20, 'x') + "\"}"), "", {}, ""},
        {"nested 100000 deep", doc(200, std::string(100000, '[') + std::string(100000, ']')), "", {}, ""},
        {"slow", slow, "", {}, ""},
        {"wrong types everywhere", doc(200, wrongTypes), "", {}, ""},
        {"HTML login page", doc(200, "<html><body>Sign in</body></html>", "text/html"), "", {}, ""},
        {"server error", doc(500, R"({"qm_btn_ad": {"is_ad_enable": true}})"), "", {}, ""},
        {"redirect loop", loop, "", {}, ""},
        {"picture named ..", doc(200, adDocument), "", {}, "%S/imgs/.."},
        {"picture named .", doc(200, adDocument), "", {}, "%S/imgs/."},
        {"picture climbing with backslashes", doc(200, adDocument), "", {}, "%S/imgs/..\\\\..\\\\evil.png"},
        {"picture with a NUL", doc(200, adDocument), "/imgs/a", doc(200, pngBytes(8, 8), "image/png"),
         "%S/imgs/a\\u0000.png"},
        {"picture name over 200 bytes", doc(200, adDocument), "", {}, "%S/imgs/" + std::string(201, 'n') + ".png"},
        {"hidden picture name", doc(200, adDocument), "/imgs/.hidden.png", doc(200, pngBytes(8, 8), "image/png"),
         "%S/imgs/.hidden.png"},
        {"HTML answered as a picture", doc(200, adDocument), "/imgs/portal.png",
         doc(200, "<html>captive portal</html>", "text/html"), "%S/imgs/portal.png"},
        {"picture too large", doc(200, adDocument), "/imgs/big.png", doc(200, oversized, "image/png"),
         "%S/imgs/big.png"},
        {"picture wider than 2048", doc(200, adDocument), "/imgs/wide.png", doc(200, hugePng, "image/png"),
         "%S/imgs/wide.png"},
        {"picture redirect loop", doc(200, adDocument), "/imgs/loop.png", pictureLoop, "%S/imgs/loop.png"},
        {"picture on a closed port", doc(200, adDocument), "", {}, other + "/imgs/gone.png"},
        {"picture from a file address", doc(200, adDocument), "", {}, "file:///etc/hostname"},
    };

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        server->clear();
        QMConfigManager* m = manager();
        // Has to be set before the request starts. It also bounds the slow and looping cases, as
        // settle has no deadline of its own.
        m->setTransferTimeout(1.5);
        // Taken after the manager is made, because creating it counts a game and that changes the
        // store. Anything that differs later was caused by the answer.
        auto before = snapshotOutsidePictures();

        ConfigTestServer::Route route = c.document;
        std::string pictureUrl = c.pictureUrl;
        // The server's address goes into the picture address first, as the finished address is
        // then copied into the document.
        if (size_t at = pictureUrl.find("%S"); at != std::string::npos)
            pictureUrl.replace(at, 2, server->url("").substr(0, server->url("").size()));
        // Repeats until no marker is left, as the ad document has two. It ends because the
        // inserted address never contains %P itself.
        for (size_t at; (at = route.body.find("%P")) != std::string::npos;) route.body.replace(at, 2, pictureUrl);
        if (!c.picturePath.empty()) server->set(c.picturePath, c.picture);
        // The name is a char pointer, so it is turned into a string to compare the text and not
        // the pointers.
        std::string path = c.name == std::string("redirect loop") ? "/loop.json" : "/app/fowlnet/fowlnet.json";
        server->set(path, route);
        m->setChannelIdSource([] { return std::string("quillmoss"); });
        m->initWithConfigUrl(server->url(path));
        settle();

        EXPECT_EQ(snapshotOutsidePictures(), before);
        EXPECT_TRUE(pictureFolder().empty());
        // An ad at index 0 means that the document was accepted and only its picture was bad, so
        // the records may differ from the defaults and just the readiness is checked. With no ad,
        // the document was refused or held nothing usable, and the records must stand at their
        // defaults.
        QMBtnAdData* ad = QMBtnAdManager::getInstance()->getBtnAdDataByIndex(0);
        if (ad) {
            EXPECT_FALSE(ad->getIsAdReady());
        } else {
            expectDefaultRecords(m);
        }
        EXPECT_FALSE(QMInterstitialManager::getInstance()->showQMInterstitial());
    }
}

// The answer is held back for 300 ms so that the manager can be released while the request is
// still under way.
TEST_F(QMConfigManagerTest, AnAnswerForAManagerThatIsGoneIsDropped) {
    ConfigTestServer::Route late;
    late.body = R"({"channel_setting": {"in_review_version": "0.1"}, "qm_btn_ad": {"is_ad_enable": true}})";
    late.delayMs = 300;
    server->set("/late.json", late);
    manager()->initWithConfigUrl(server->url("/late.json"));
    EXPECT_TRUE(manager()->getIsLoading());
    QMConfigManager::releaseInstance();
    // Waits on the client and not through manager(), which would create a new manager for the late
    // answer to find. Frames must be stepped, because that is how a response is delivered.
    while (engine::HttpClient::getInstance()->getPendingCount() > 0) {
        EngineHarness::stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The request did reach the server, so an answer really came back. It would have switched the
    // button ads on, and finding them off shows that it was dropped.
    EXPECT_EQ(server->hits("/late.json"), 1);
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
    EXPECT_FALSE(QMBtnAdManager::getInstance()->getIsAdEnable());
}

// The second call comes while the first request is still under way and the third after it has
// finished, so both an open and a completed request must hold back a repeat.
TEST_F(QMConfigManagerTest, TheSameAddressIsRequestedOncePerRun) {
    manager()->setChannelIdSource([] { return std::string("quillmoss"); });
    server->set("/once.json", ConfigTestServer::answer(200, R"({"channel_setting": {"in_review_version": "0.1"}})"));
    manager()->initWithConfigUrl(server->url("/once.json"));
    manager()->initWithConfigUrl(server->url("/once.json"));
    settle();
    manager()->initWithConfigUrl(server->url("/once.json"));
    settle();
    EXPECT_EQ(server->hits("/once.json"), 1);
    EXPECT_EQ(manager()->getConfigUrl(), server->url("/once.json"));
    EXPECT_EQ(QMChannelData::getInstance()->getInReviewVersion(), "0.1");
}

}  // namespace
