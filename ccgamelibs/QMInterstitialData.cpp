/*
 * Fills one interstitial from its JSON element and tracks whether its picture has arrived. Once
 * checkReadyStatus raises the ready flag, nothing here lowers it.
 */
#include "ccgamelibs/QMInterstitialData.h"

#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMConfigUtils.h"

#include <rapidjson/document.h>

QMInterstitialData* QMInterstitialData::create() { return engine::createAutoreleased<QMInterstitialData>(); }

void QMInterstitialData::setDataByJsonValue(const rapidjson::Value& value) {
    QMConfigReader::readString(value, "ad_img_url", adImgUrl);
    QMConfigReader::readString(value, "click_url", clickUrl);
    QMConfigReader::notePictureUrl("ad_img_url", adImgUrl);
    QMConfigReader::noteUnknownKeys(value, {"ad_img_url", "click_url"});
}

bool QMInterstitialData::checkReadyStatus() {
    if (isAdReady) return false;
    // Asked again on each call until the picture is there, after which the early return above
    // saves the lookup.
    if (!QMConfigUtils::isImgDownloaded(adImgUrl)) return false;
    isAdReady = true;
    return true;
}
