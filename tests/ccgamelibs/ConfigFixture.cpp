/*
 * Runs configuration tests against one local HTTP server per suite: a test serves a document, has
 * the manager fetch it and steps frames until the document and its pictures are done. Set-up
 * clears the server and reports app version 2.0.0; tear-down destroys the HTTP client before the
 * engine. Snapshots of the store and of the picture folder let a test compare files before and
 * after a step, and one shared check covers the default records.
 */
#include "tests/ccgamelibs/ConfigFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

ConfigTestServer* ConfigFixture::server = nullptr;

namespace {

// Keys are paths relative to root. A directory is entered with a trailing slash and no contents,
// so even a new empty folder makes two snapshots differ. The skip text is compared as a plain
// prefix of the relative path.
std::map<std::string, std::string> readTree(const std::string& root, const std::string& skip) {
    std::map<std::string, std::string> files;
    // With an error code the iterator does not throw on a missing root but starts at the end, so a
    // folder that was never created reads as an empty map.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string relative = std::filesystem::relative(it->path(), root).string();
        if (!skip.empty() && relative.rfind(skip, 0) == 0) continue;
        if (it->is_directory()) {
            files[relative + "/"] = "";
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[relative] = bytes.str();
    }
    return files;
}

}  // namespace

void ConfigFixture::SetUpTestSuite() {
    // libcurl's global state must exist before any transfer starts, so it is set up first here and
    // released last in TearDownTestSuite.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    server = new ConfigTestServer();
}

void ConfigFixture::TearDownTestSuite() {
    delete server;
    server = nullptr;
    curl_global_cleanup();
}

void ConfigFixture::SetUp() {
    EngineTest::SetUp();
    // The server outlives the single test, so what an earlier test left on it is cleared here.
    server->clear();
    setAppVersion("2.0.0");
}

void ConfigFixture::TearDown() {
    engine::HttpClient::destroyInstance();
    EngineTest::TearDown();
}

void ConfigFixture::setAppVersion(const std::string& version) {
    testsupport::EngineHarness::installBridgeMethod(QMPlatformHandler::QM_PLATFORM_CLASS, "getAppVersion",
                                                    "()Ljava/lang/String;", engine::JavaBridge::Value{version});
}

QMConfigManager* ConfigFixture::fetch(const std::string& document, const std::string& channel) {
    // The counter gives doc1.json, doc2.json and so on. A repeated path would not be fetched
    // again, since the manager requests an address once per run.
    std::string path = "/app/fowlnet/doc" + std::to_string(++documentNumber) + ".json";
    server->set(path, ConfigTestServer::answer(200, document));
    QMConfigManager* manager = QMConfigManager::getInstance();
    // Set before the request starts, because the channel decides which overrides apply when the
    // document arrives. The lambda keeps its own copy of the name, as it may run after this call
    // has returned.
    manager->setChannelIdSource([channel] { return channel; });
    manager->initWithConfigUrl(server->url(path));
    settle();
    return manager;
}

void ConfigFixture::settle() {
    while (true) {
        // Looks without creating a manager, since creating one counts a game and would disturb the
        // tests of the counter. All three conditions are asked again after each frame, because a
        // handled document can start picture downloads.
        QMConfigManager* manager = QMConfigManager::getInstanceIfExists();
        bool busy = engine::HttpClient::getInstance()->getPendingCount() > 0 ||
                    (manager && (manager->getIsLoading() || !manager->getPendingDownloads().empty()));
        if (!busy) return;
        testsupport::EngineHarness::stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ConfigFixture::putPicture(const std::string& name, const std::string& bytes) {
    std::string folder = QMConfigUtils::getAdImageFolder();
    // An existing folder is no error here, and the stream below replaces an earlier file of the
    // same name.
    std::filesystem::create_directories(folder);
    std::ofstream(folder + name, std::ios::binary) << bytes;
}

std::map<std::string, std::string> ConfigFixture::snapshotOutsidePictures() const {
    return readTree(sandbox.path(), QMConfigUtils::AD_IMAGE_FOLDER);
}

std::map<std::string, std::string> ConfigFixture::pictureFolder() const {
    return readTree(QMConfigUtils::getAdImageFolder(), "");
}

void expectDefaultRecords(QMConfigManager* manager) {
    EXPECT_FALSE(manager->getIsInReview());
    QMCommentData* comment = manager->getCommentData();
    EXPECT_FALSE(comment->getIsCommentEnable());
    EXPECT_EQ(comment->getBaseGameCount(), 100);
    EXPECT_EQ(comment->getCommentIntervalCount(), 100);
    EXPECT_EQ(comment->getCommentReward(), 0);
    // The unset texts are the literal words "null" and "nil", not empty strings or null pointers.
    EXPECT_EQ(comment->getCommentKey(), "null");
    EXPECT_EQ(comment->getCommentInfo(), "null");
    QMShareData* share = manager->getShareData();
    EXPECT_FALSE(share->getIsShareEnable());
    EXPECT_EQ(share->getShareRewardCount(), 0);
    EXPECT_EQ(share->getShareBaseGameCount(), 100);
    EXPECT_EQ(share->getShareIntervalCount(), 100);
    EXPECT_EQ(share->getShareKey(), "1000");
    EXPECT_EQ(share->getShareInfo(), "nil");
    EXPECT_EQ(share->getShareUrl(), "");
    QMUpdateData* update = manager->getUpdateData();
    EXPECT_FALSE(update->getIsEnableUpdate());
    EXPECT_FALSE(update->getIsForceUpdate());
    EXPECT_EQ(update->getUpdateVersion(), "1.0.0");
    EXPECT_EQ(update->getUpdateUrl(), "");
    EXPECT_EQ(update->getUpdateMsg(), "nil");
    // The channel record and the ad managers are singletons of their own, so they are checked
    // whichever manager was passed in.
    QMChannelData* channel = QMChannelData::getInstance();
    EXPECT_EQ(channel->getInReviewVersion(), "1.0.0");
    EXPECT_EQ(channel->getAdShowType(), 0);
    EXPECT_TRUE(channel->getIsShowLeaderboardBtn());
    EXPECT_FALSE(channel->getIsShowMoreGameBtn());
    EXPECT_EQ(channel->getMoreGameUrl(), QMChannelData::DEFAULT_MORE_GAME_URL);
    EXPECT_FALSE(channel->getIsShowCommentBtn());
    EXPECT_FALSE(channel->getIsShowShareBtn());
    EXPECT_FALSE(channel->getIsShowFreeGoldBtn());
    EXPECT_FALSE(QMBtnAdManager::getInstance()->getIsAdEnable());
    EXPECT_EQ(QMBtnAdManager::getInstance()->getAdCount(), 0u);
    EXPECT_FALSE(QMDialogAdManager::getInstance()->getIsAdEnable());
    EXPECT_EQ(QMDialogAdManager::getInstance()->getAdCount(), 0u);
    EXPECT_FALSE(QMInterstitialManager::getInstance()->getIsAdEnable());
    EXPECT_EQ(QMInterstitialManager::getInstance()->getAdCount(), 0u);
}
