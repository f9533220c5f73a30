#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

// The channel section of the remote configuration ("channel_setting"): the version in store
// review, the platform ad type and the optional menu buttons. One per process.
class QMChannelData : public engine::Ref {
public:
    static constexpr const char* SECTION_KEY = "channel_setting";
    // The maker's own site, opened by the more-games button unless the document names another.
    static constexpr const char* DEFAULT_MORE_GAME_URL = "https://www.quillmoss.com/";

    static QMChannelData* getInstance();
    [[nodiscard]] static QMChannelData* getInstanceIfExists();
    static void releaseInstance();

    void setDataByJsonValue(const rapidjson::Value& value);
    // In store review neither the share nor the more-games button shows.
    void setAppIsInReview(bool inReview);

    [[nodiscard]] const std::string& getInReviewVersion() const { return inReviewVersion; }
    [[nodiscard]] int32_t getAdShowType() const { return adShowType; }
    [[nodiscard]] bool getIsShowLeaderboardBtn() const { return isShowLeaderboardBtn; }
    [[nodiscard]] bool getIsShowMoreGameBtn() const { return isShowMoreGameBtn; }
    [[nodiscard]] const std::string& getMoreGameUrl() const { return moreGameUrl; }
    [[nodiscard]] bool getIsShowCommentBtn() const { return isShowCommentBtn; }
    [[nodiscard]] bool getIsShowShareBtn() const { return isShowShareBtn; }
    [[nodiscard]] bool getIsShowFreeGoldBtn() const { return isShowFreeGoldBtn; }

private:
    QMChannelData() = default;

    std::string inReviewVersion = "1.0.0";
    int32_t adShowType = 0;
    bool isShowLeaderboardBtn = true;
    bool isShowMoreGameBtn = false;
    std::string moreGameUrl = DEFAULT_MORE_GAME_URL;
    bool isShowCommentBtn = false;
    bool isShowShareBtn = false;
    bool isShowFreeGoldBtn = false;
};
