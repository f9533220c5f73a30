#pragma once

#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>
#include <vector>

class QMInterstitialData;

// Settings-store key of the interstitial rotation index.
extern const char* const data_intes_ad_index;

// The house interstitials ("qm_insterstitial_ad"): full-screen pictures over the running
// scene. The rotation continues across runs through the stored index. One per process.
class QMInterstitialManager : public engine::Ref {
public:
    static constexpr const char* SECTION_KEY = "qm_insterstitial_ad";
    // Above every layer of the scenes it covers.
    static constexpr int INTERSTITIAL_Z_ORDER = 99;

    static QMInterstitialManager* getInstance();
    [[nodiscard]] static QMInterstitialManager* getInstanceIfExists();
    static void releaseInstance();

    void cleanUp();
    void readData();
    void saveData();
    void setDataByJsonValue(const rapidjson::Value& value);
    void setAppIsInReview(bool inReview);
    // Shows the first ready ad from the rotation index on over the running scene; false when
    // none is ready, when disabled or empty, or already shown once in a run allowing one.
    bool showQMInterstitial();
    // The picture of every ad, in order, while the ads are enabled.
    [[nodiscard]] std::vector<std::string> getAllAdImgUrl() const;

    [[nodiscard]] virtual bool getIsAdEnable() const { return isAdEnable; }
    [[nodiscard]] virtual int32_t getAdIndex() const { return adIndex; }
    [[nodiscard]] virtual bool getIsOnlyShowOneTime() const { return isOnlyShowOneTime; }
    virtual void setIsOnlyShowOneTime(bool value) { isOnlyShowOneTime = value; }
    [[nodiscard]] size_t getAdCount() const { return ads.size(); }
    [[nodiscard]] QMInterstitialData* getAdDataByIndex(int index) const;
    [[nodiscard]] int32_t getShownCount() const { return shownCount; }

    ~QMInterstitialManager() override;

private:
    QMInterstitialManager() = default;
    void clearAds();

    bool isAdEnable = false;
    int32_t adIndex = 0;
    bool isOnlyShowOneTime = false;
    int32_t shownCount = 0;
    std::vector<QMInterstitialData*> ads;  // retained
};
