#pragma once

#include "ccgamelibs/QMAdRotation.h"
#include "engine/base/Ref.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>

class QMDialogAdData;

// Settings-store key of the dialog-ad rotation index.
extern const char* const data_dialog_ad_index;

// The house dialog ads ("qm_dialog_ad"): a text and a link shown through the platform's web
// dialog. The rotation continues across runs through the stored index. One per process.
class QMDialogAdManager : public engine::Ref {
public:
    static constexpr const char* SECTION_KEY = "qm_dialog_ad";

    // Created on first use, reading the stored index.
    static QMDialogAdManager* getInstance();
    [[nodiscard]] static QMDialogAdManager* getInstanceIfExists();
    static void releaseInstance();

    void cleanUp();
    void readData();
    void saveData();
    void setDataByJsonValue(const rapidjson::Value& value);
    void setAppIsInReview(bool inReview);
    // Shows the next ad in rotation; false when disabled, empty, or already shown once in a
    // run that allows only one.
    bool showQMDialogAd();

    [[nodiscard]] virtual bool getIsAdEnable() const { return rotation.isEnabled(); }
    [[nodiscard]] virtual int32_t getAdIndex() const { return rotation.getIndex(); }
    [[nodiscard]] virtual bool getIsOnlyShowOneTime() const { return rotation.isOnlyShowOneTime(); }
    virtual void setIsOnlyShowOneTime(bool value) { rotation.setOnlyShowOneTime(value); }
    [[nodiscard]] size_t getAdCount() const { return rotation.getAds().size(); }
    [[nodiscard]] int32_t getShownCount() const { return rotation.getShownCount(); }

private:
    QMDialogAdManager();

    QMAdRotation<QMDialogAdData> rotation;
};
