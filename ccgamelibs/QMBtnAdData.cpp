/*
 * Reads one button ad from a JSON element and marks it ready once both of its pictures count as
 * downloaded.
 */
#include "ccgamelibs/QMBtnAdData.h"

#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMConfigUtils.h"

#include <rapidjson/document.h>

QMBtnAdData* QMBtnAdData::create() { return engine::createAutoreleased<QMBtnAdData>(); }

void QMBtnAdData::setDataByJsonValue(const rapidjson::Value& value) {
    QMConfigReader::readString(value, "nor_ad_url", norImgUrl);
    QMConfigReader::readString(value, "dow_ad_url", dowImgUrl);
    QMConfigReader::readString(value, "click_url", clickUrl);
    QMConfigReader::notePictureUrl("nor_ad_url", norImgUrl);
    QMConfigReader::notePictureUrl("dow_ad_url", dowImgUrl);
    QMConfigReader::noteUnknownKeys(value, {"nor_ad_url", "dow_ad_url", "click_url"});
}

// Success is reported once: a later call returns false although the ad is ready, so code that
// needs the state itself has to ask getIsAdReady.
bool QMBtnAdData::checkReadyStatus() {
    if (isAdReady) return false;
    if (!QMConfigUtils::isImgDownloaded(norImgUrl) || !QMConfigUtils::isImgDownloaded(dowImgUrl)) return false;
    isAdReady = true;
    return true;
}
