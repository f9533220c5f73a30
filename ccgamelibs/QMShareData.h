/*
 * Holds the share-prompt values between the configuration load that writes them and the callers
 * that read them through the getters. Sharing starts switched off, so a configuration that never
 * arrives leads to no prompt.
 */
#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

// The share-prompt section of the remote configuration ("share_setting").
class QMShareData : public engine::Ref {
public:
    static constexpr const char* SECTION_KEY = "share_setting";

    static QMShareData* create();
    bool init() { return true; }

    void setDataByJsonValue(const rapidjson::Value& value);
    // In store review no share is asked for.
    void setAppIsInReview(bool inReview);

    [[nodiscard]] virtual bool getIsShareEnable() const { return isShareEnable; }
    [[nodiscard]] virtual int32_t getShareRewardCount() const { return shareRewardCount; }
    [[nodiscard]] virtual int32_t getShareBaseGameCount() const { return shareBaseGameCount; }
    [[nodiscard]] virtual int32_t getShareIntervalCount() const { return shareIntervalCount; }
    [[nodiscard]] virtual std::string getShareKey() const { return shareKey; }
    [[nodiscard]] virtual std::string getShareInfo() const { return shareInfo; }
    [[nodiscard]] virtual std::string getShareUrl() const { return shareUrl; }

private:
    bool isShareEnable = false;
    int32_t shareRewardCount = 0;
    int32_t shareBaseGameCount = 100;
    int32_t shareIntervalCount = 100;
    std::string shareKey = "1000";
    // The default is the literal text "nil", so testing for an empty string does not reveal an
    // unconfigured text.
    std::string shareInfo = "nil";
    // Empty until configured; QMPlatformHandler::showShareDialog skips a share whose url is empty.
    std::string shareUrl;
};
