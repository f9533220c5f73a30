#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <string>

// One house interstitial: a full-screen picture and the link a touch on it opens.
class QMInterstitialData : public engine::Ref {
public:
    static QMInterstitialData* create();
    bool init() { return true; }

    void setDataByJsonValue(const rapidjson::Value& value);
    // True only when this call made the ad ready: its picture (if any) is on disk.
    bool checkReadyStatus();

    [[nodiscard]] virtual bool getIsAdReady() const { return isAdReady; }
    [[nodiscard]] virtual std::string getAdImgUrl() const { return adImgUrl; }
    [[nodiscard]] virtual std::string getClickUrl() const { return clickUrl; }

private:
    std::string adImgUrl;
    std::string clickUrl;
    bool isAdReady = false;
};
