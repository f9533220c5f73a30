#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class QMCommentData;
class QMShareData;
class QMUpdateData;

// Settings-store keys of the manager's state.
extern const char* const data_last_comment_key;
extern const char* const data_last_share_key;
extern const char* const data_game_count_key;

// The library's link to the configuration server: fetches the document once per run, applies
// it, fetches the house-ad pictures into the picture folder, counts games and asks for
// reviews, shares and updates when they are due. One per process, on the main thread.
class QMConfigManager : public engine::Ref {
public:
    static constexpr double CONNECT_TIMEOUT = 15.0;
    static constexpr double DEFAULT_TRANSFER_TIMEOUT = 30.0;

    // Created on first use: the records at their defaults, the stored state read, the start
    // counted and saved.
    static QMConfigManager* getInstance();
    [[nodiscard]] static QMConfigManager* getInstanceIfExists();
    // Destroys the manager and its records; answers still under way are dropped.
    static void releaseInstance();

    // Requests the document at `url` (once per address; nothing while a request is under way).
    void initWithConfigUrl(const std::string& url);
    void setExtraRewardCallback(std::function<void(int)> callback) { rewardCallback = std::move(callback); }
    void setShareCallback(std::function<void()> callback) { shareCallback = std::move(callback); }
    // The platform's distribution channel, asked when a document arrives; none: no channel.
    void setChannelIdSource(std::function<std::string()> source) { channelIdSource = std::move(source); }
    // Whole-transfer limit of every request (the connection has CONNECT_TIMEOUT on top).
    void setTransferTimeout(double seconds) { transferTimeout = seconds; }

    void addGameCount();
    // Counts a game, then asks for a review or else a share when one is due.
    bool gameOverAndCheck();
    bool checkComment();
    bool checkShare();
    // Offers the update when the document names a newer version.
    bool checkUpgrade();
    // The player came back from the store review: paid once per review campaign.
    void commentEnd();
    // True when the game's own share handler ran.
    bool shareGame();
    // A finished share closes the campaign; `rewarded` pays it (once per campaign).
    void shareEnd(bool rewarded);
    void saveData();
    void readData();

    // Due when (n - base) is a multiple of interval; interval 0: only at the base; -1: always.
    [[nodiscard]] static bool isPromptDue(int64_t gameCount, int64_t base, int64_t interval);

    [[nodiscard]] virtual bool getIsInReview() const { return isInReview; }
    [[nodiscard]] virtual QMCommentData* getCommentData() const { return commentData; }
    [[nodiscard]] virtual QMShareData* getShareData() const { return shareData; }
    [[nodiscard]] virtual QMUpdateData* getUpdateData() const { return updateData; }
    [[nodiscard]] virtual std::string getConfigUrl() const { return configUrl; }
    [[nodiscard]] virtual int32_t getGameCount() const { return gameCount; }
    [[nodiscard]] const std::string& getLastCommentKey() const { return lastCommentKey; }
    [[nodiscard]] const std::string& getLastShareKey() const { return lastShareKey; }
    [[nodiscard]] const std::vector<std::string>& getPendingDownloads() const { return pendingDownloads; }
    [[nodiscard]] bool getIsLoading() const { return isLoading; }

    void downloadImg(const std::string& url);
    void onLoadConfigFileCallback(engine::HttpClient* client, engine::HttpResponse* response);
    void onDownloadImgCallback(engine::HttpClient* client, engine::HttpResponse* response);

    ~QMConfigManager() override;

private:
    QMConfigManager();

    std::string configUrl;
    bool isInReview = false;
    engine::RefPtr<QMCommentData> commentData;
    engine::RefPtr<QMShareData> shareData;
    engine::RefPtr<QMUpdateData> updateData;
    int32_t gameCount = 0;
    std::function<void(int)> rewardCallback;
    std::function<void()> shareCallback;
    std::function<std::string()> channelIdSource;
    std::string lastCommentKey;
    std::string lastShareKey;
    std::vector<std::string> pendingDownloads;
    bool isLoading = false;
    double transferTimeout = DEFAULT_TRANSFER_TIMEOUT;
    // Requests carry a weak copy: answers that arrive after the manager is gone are dropped.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};
