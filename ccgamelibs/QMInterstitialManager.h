#pragma once

#include "ccgamelibs/QMAdRotation.h"
#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <cstddef>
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

    [[nodiscard]] virtual bool getIsAdEnable() const { return rotation.isEnabled(); }
    [[nodiscard]] virtual int32_t getAdIndex() const { return rotation.getIndex(); }
    [[nodiscard]] virtual bool getIsOnlyShowOneTime() const { return rotation.isOnlyShowOneTime(); }
    virtual void setIsOnlyShowOneTime(bool value) { rotation.setOnlyShowOneTime(value); }
    [[nodiscard]] size_t getAdCount() const { return rotation.getAds().size(); }
    [[nodiscard]] QMInterstitialData* getAdDataByIndex(int index) const { return rotation.getAd(index); }
    [[nodiscard]] int32_t getShownCount() const { return rotation.getShownCount(); }

private:
    QMInterstitialManager();

    QMAdRotation<QMInterstitialData> rotation;
};
