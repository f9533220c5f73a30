/*
 * Ties the remote document to what the player sees. initWithConfigUrl sends the request; its
 * answer goes through QMConfigDocument::apply into the records, and the pictures the ad managers
 * then list are downloaded. Separately, each start and each finished game raises a stored counter,
 * which checkComment and checkShare compare with the records to decide on a dialog. The phone side
 * reports back through the callbacks set in getInstance, and commentEnd or shareEnd pays the
 * reward and stores the campaign's key, which closes that campaign.
 */
#include "ccgamelibs/QMConfigManager.h"

#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMCommentData.h"
#include "ccgamelibs/QMConfigDocument.h"
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMSavePoint.h"
#include "ccgamelibs/QMShareData.h"
#include "ccgamelibs/QMUpdateData.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"

#include <algorithm>
#include <climits>

// Names under which players' progress is stored: with a changed name, readData finds nothing and
// falls back to "nil" or 0.
const char* const data_last_comment_key = "qmkeycomment160906";
const char* const data_last_share_key = "qmkeyshare160906";
const char* const data_game_count_key = "qmgamecdkaljfa160907";

namespace {

QMConfigManager* instance = nullptr;

std::string shown(const std::string& url) { return QMConfigUtils::printableText(url, 300); }

}  // namespace

// The order matters: readData must come before addGameCount, whose save would otherwise overwrite
// the stored count and keys with fresh ones. With 41 stored, a start leaves 42. The callbacks look
// the manager up when called instead of holding a pointer.
QMConfigManager* QMConfigManager::getInstance() {
    if (instance) return instance;
    instance = new QMConfigManager();
    instance->readData();
    instance->addGameCount();
    QMPlatformHandler::setConfigCallbacks({
        [] { return QMConfigManager::getInstance()->shareGame(); },
        [](bool rewarded) { QMConfigManager::getInstance()->shareEnd(rewarded); },
        [] { QMConfigManager::getInstance()->commentEnd(); },
        [] { return QMConfigManager::getInstance()->getIsInReview(); },
    });
    return instance;
}

QMConfigManager* QMConfigManager::getInstanceIfExists() { return instance; }

// The global and the platform callbacks are cleared before release, so nothing run by the
// destruction can reach the old manager through them.
void QMConfigManager::releaseInstance() {
    QMConfigManager* manager = instance;
    if (!manager) return;
    instance = nullptr;
    QMPlatformHandler::setConfigCallbacks({});
    manager->release();
}

QMConfigManager::QMConfigManager() {
    commentData = QMCommentData::create();
    shareData = QMShareData::create();
    updateData = QMUpdateData::create();
}

// The request callbacks capture a plain this. Expiring the token here, before any member is
// destroyed, is what keeps late answers from reaching a dead manager.
QMConfigManager::~QMConfigManager() { lifeToken.reset(); }

void QMConfigManager::readData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    lastCommentKey = store->getStringForKey(data_last_comment_key, "nil");
    lastShareKey = store->getStringForKey(data_last_share_key, "nil");
    gameCount = store->getIntegerForKey(data_game_count_key, 0);
}

void QMConfigManager::saveData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(data_last_comment_key, lastCommentKey);
    store->setStringForKey(data_last_share_key, lastShareKey);
    store->setIntegerForKey(data_game_count_key, gameCount);
    QMSavePoint::flush();
}

void QMConfigManager::addGameCount() {
    // A count at the top of the range stays there instead of wrapping.
    if (gameCount < INT32_MAX) ++gameCount;
    saveData();
}

// The address is remembered at once, not on success: after a failed load, the same address is not
// requested again.
void QMConfigManager::initWithConfigUrl(const std::string& url) {
    if (url == configUrl) return;
    configUrl = url;
    if (isLoading) return;
    isLoading = true;
    engine::HttpRequest request;
    request.setUrl(url);
    request.setTag("qm_config");
    request.setConnectTimeout(CONNECT_TIMEOUT);
    request.setTimeout(transferTimeout);
    request.setMaxBodySize(QMConfigDocument::MAX_DOCUMENT_BYTES);
    request.setOwner(lifeToken);
    request.setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
        onLoadConfigFileCallback(client, response);
    });
    engine::HttpClient::getInstance()->send(std::move(request));
}

void QMConfigManager::onLoadConfigFileCallback(engine::HttpClient*, engine::HttpResponse* response) {
    // Cleared before any early return, so a failed answer does not block a request for another
    // address.
    isLoading = false;
    if (!response || !response->isSucceed()) {
        if (response) engine::log("configuration not loaded: %s", shown(response->getErrorText()).c_str());
        return;
    }
    std::string channel = channelIdSource ? channelIdSource() : std::string();
    QMConfigDocument::Result result =
        QMConfigDocument::apply(response->getResponseDataString(), {commentData, shareData, updateData},
                                QMPlatformHandler::getAppVersion(), channel);
    if (!result.applied) {
        engine::log("configuration ignored: %s", result.error.c_str());
        return;
    }
    if (result.inReview) isInReview = true;
    for (const std::string& url : QMBtnAdManager::getInstance()->getAllAdImgUrl()) downloadImg(url);
    for (const std::string& url : QMInterstitialManager::getInstance()->getAllAdImgUrl()) downloadImg(url);
    // Needed even when nothing is downloaded: pictures already on disk bring no download answer
    // that would trigger the check.
    QMBtnAdManager::getInstance()->checkAdReadyStatus();
}

// Two ads may share one picture: the second call finds the address in pendingDownloads and sends
// nothing.
void QMConfigManager::downloadImg(const std::string& url) {
    if (url.empty()) return;
    if (QMConfigUtils::getAdImagePath(url).empty()) {
        engine::log("图片名称不可用，不下载：%s", shown(url).c_str());
        return;
    }
    if (QMConfigUtils::isImgDownloaded(url)) {
        engine::log("图片已经下载完成：%s", shown(url).c_str());
        return;
    }
    for (const std::string& pending : pendingDownloads) {
        engine::log("正在下载中的图片-----%s", shown(pending).c_str());
        if (pending == url) return;
    }
    engine::log("下载图片------>%s", shown(url).c_str());
    engine::HttpRequest request;
    request.setUrl(url);
    request.setTag("qm_ad_img");
    request.setConnectTimeout(CONNECT_TIMEOUT);
    request.setTimeout(transferTimeout);
    request.setMaxBodySize(QMConfigUtils::MAX_PICTURE_BYTES);
    request.setOwner(lifeToken);
    request.setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
        onDownloadImgCallback(client, response);
    });
    engine::HttpClient::getInstance()->send(std::move(request));
    pendingDownloads.push_back(url);
}

void QMConfigManager::onDownloadImgCallback(engine::HttpClient* client, engine::HttpResponse* response) {
    if (!client || !response) return;
    std::string url = response->getHttpRequest().getUrl();
    engine::log("图片下载完成----%s", shown(url).c_str());
    // Taken off the list whatever the outcome, so a failed picture can be requested again by a
    // later downloadImg.
    auto found = std::find(pendingDownloads.begin(), pendingDownloads.end(), url);
    if (found != pendingDownloads.end()) pendingDownloads.erase(found);
    if (!response->isSucceed()) {
        engine::log("ad picture not loaded (%s): %s", shown(response->getErrorText()).c_str(), shown(url).c_str());
        return;
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string folder = QMConfigUtils::getAdImageFolder();
    if (!files->isDirectoryExist(folder) && !files->createDirectory(folder)) return;
    std::string path = QMConfigUtils::getAdImagePath(url);
    const std::vector<char>& body = response->getResponseData();
    if (path.empty() || body.empty()) return;
    // Only a real picture is kept: a portal's page answered with 200 would stay forever.
    std::string why;
    if (!QMConfigUtils::checkPictureBytes(body.data(), body.size(), &why)) {
        engine::log("ad picture refused (%s): %s", why.c_str(), shown(url).c_str());
        return;
    }
    if (engine::AtomicFile::write(path, body.data(), body.size())) QMBtnAdManager::getInstance()->checkAdReadyStatus();
}

// The 64-bit arguments keep n - base from overflowing with 32-bit settings, and interval 0 has to
// be handled before the modulo. With base 100 and interval 50, counts 100, 150 and 200 are due and
// 120 is not.
bool QMConfigManager::isPromptDue(int64_t n, int64_t base, int64_t interval) {
    if (interval == -1) return true;
    if (interval == 0) return n == base;
    return (n - base) % interval == 0;
}

// Shows at most one dialog per game, the review first. If both are due at count 100, only the
// review shows and the share waits for its next due count.
bool QMConfigManager::gameOverAndCheck() {
    addGameCount();
    if (checkComment()) return true;
    return checkShare();
}

bool QMConfigManager::checkComment() {
    if (!commentData || !commentData->getIsCommentEnable()) return false;
    // The stored key is written by commentEnd, not by showing the dialog, so until that call the
    // prompt returns at each due count.
    if (commentData->getCommentKey() == lastCommentKey) return false;
    if (!isPromptDue(gameCount, commentData->getBaseGameCount(), commentData->getCommentIntervalCount())) return false;
    QMPlatformHandler::showCommentDialog(commentData->getCommentInfo());
    return true;
}

bool QMConfigManager::checkShare() {
    if (!shareData || !shareData->getIsShareEnable()) return false;
    if (shareData->getShareKey() == lastShareKey) return false;
    if (!isPromptDue(gameCount, shareData->getShareBaseGameCount(), shareData->getShareIntervalCount())) return false;
    QMPlatformHandler::showShareDialog(shareData->getShareInfo(), shareData->getShareUrl());
    return true;
}

// Uses neither the game count nor a stored key: while the document names a newer version, each
// call shows the dialog.
bool QMConfigManager::checkUpgrade() {
    if (!updateData || !updateData->getIsEnableUpdate()) return false;
    if (QMConfigUtils::compareVersions(updateData->getUpdateVersion(), QMPlatformHandler::getAppVersion()) <= 0)
        return false;
    QMPlatformHandler::showWebDialog(updateData->getUpdateMsg(), updateData->getUpdateUrl(),
                                     updateData->getIsForceUpdate());
    return true;
}

void QMConfigManager::commentEnd() {
    if (!commentData) return;
    std::string key = commentData->getCommentKey();
    // A campaign pays once, however often the phone side reports it.
    if (key == lastCommentKey) return;
    int32_t reward = commentData->getCommentReward();
    if (rewardCallback && reward > 0) rewardCallback(reward);
    // Stored even when the reward is 0 or no callback is set, so a callback set later is not paid
    // for this campaign.
    lastCommentKey = key;
    saveData();
}

bool QMConfigManager::shareGame() {
    if (!shareCallback) return false;
    shareCallback();
    return true;
}

void QMConfigManager::shareEnd(bool rewarded) {
    if (!shareData) return;
    std::string key = shareData->getShareKey();
    if (key == lastShareKey) return;
    int32_t reward = shareData->getShareRewardCount();
    // An unrewarded share closes the campaign as well: a later report with rewarded true returns
    // at the key test and pays nothing.
    if (rewarded && rewardCallback && reward > 0) rewardCallback(reward);
    lastShareKey = key;
    saveData();
}
