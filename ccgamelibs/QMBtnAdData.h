#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <string>

// One house button ad: its two pictures and its link.
class QMBtnAdData : public engine::Ref {
public:
    static QMBtnAdData* create();
    bool init() { return true; }

    // Fills the record from one "ad_list" element.
    void setDataByJsonValue(const rapidjson::Value& value);
    // True only when this call made the ad ready: every non-empty picture is on disk.
    bool checkReadyStatus();

    [[nodiscard]] virtual bool getIsAdReady() const { return isAdReady; }
    [[nodiscard]] virtual std::string getNorImgUrl() const { return norImgUrl; }
    [[nodiscard]] virtual std::string getDowImgUrl() const { return dowImgUrl; }
    [[nodiscard]] virtual std::string getClickUrl() const { return clickUrl; }

private:
    std::string norImgUrl;
    std::string dowImgUrl;
    std::string clickUrl;
    bool isAdReady = false;
};
