/*
 * Keeps the dialog ads taken from the config and hands one to the platform dialog per successful
 * call, in list order with wrap-around. setDataByJsonValue fills the list and the enable flag;
 * showQMDialogAd then picks by adIndex and stores the following index, which readData picks up in
 * the next run. The list owns one reference per ad, given back in clearAds.
 */
#include "ccgamelibs/QMDialogAdManager.h"

#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMDialogAdData.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMSavePoint.h"
#include "engine/io/UserDefault.h"

#include <rapidjson/document.h>

const char* const data_dialog_ad_index = "qm7ad8iudig_wieninxed";

namespace {
QMDialogAdManager* instance = nullptr;
}

QMDialogAdManager* QMDialogAdManager::getInstance() {
    if (!instance) {
        instance = new QMDialogAdManager();
        instance->readData();
    }
    return instance;
}

QMDialogAdManager* QMDialogAdManager::getInstanceIfExists() { return instance; }

void QMDialogAdManager::releaseInstance() {
    QMDialogAdManager* manager = instance;
    // Cleared before the release, so getInstanceIfExists already answers null while the destructor
    // runs.
    instance = nullptr;
    if (manager) manager->release();
}

QMDialogAdManager::~QMDialogAdManager() { clearAds(); }

void QMDialogAdManager::clearAds() {
    for (QMDialogAdData* ad : ads) ad->release();
    ads.clear();
}

void QMDialogAdManager::cleanUp() {
    isAdEnable = false;
    clearAds();
}

void QMDialogAdManager::readData() {
    adIndex = engine::UserDefault::getInstance()->getIntegerForKey(data_dialog_ad_index, 0);
}

void QMDialogAdManager::saveData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(data_dialog_ad_index, adIndex);
    QMSavePoint::flush();
}

void QMDialogAdManager::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, SECTION_KEY);
    if (!section) return;
    QMConfigReader::Scope scope(SECTION_KEY);
    QMConfigReader::readBool(*section, "is_ad_enable", isAdEnable);
    QMConfigReader::readAdList(*section, [this] { clearAds(); }, [this](const rapidjson::Value& element) {
        QMDialogAdData* ad = QMDialogAdData::create();
        ad->setDataByJsonValue(element);
        // create returns an autoreleased ad; without this reference the pointer in ads would
        // dangle once the pool is drained.
        ad->retain();
        ads.push_back(ad);
    });
    QMConfigReader::noteUnknownKeys(*section, {"is_ad_enable", "ad_list"});
}

void QMDialogAdManager::setAppIsInReview(bool inReview) {
    // Passing false changes nothing, and a later setDataByJsonValue can set the flag again, so the
    // order of the two calls matters.
    if (inReview) isAdEnable = false;
}

bool QMDialogAdManager::showQMDialogAd() {
    if (!isAdEnable || ads.empty() || (isOnlyShowOneTime && shownCount >= 1)) return false;
    // A stored index that is negative or past the list (a shorter list this run) still lands on an ad.
    int64_t size = static_cast<int64_t>(ads.size());
    // With 3 ads, a stored -1 gives (-1 + 3) % 3 = 2, and a stored 7 gives (1 + 3) % 3 = 1.
    int64_t i = ((adIndex % size) + size) % size;
    QMDialogAdData* ad = ads[i];
    // Keeps the ad valid through the platform call even if the list is cleared meanwhile.
    ad->retain();
    QMPlatformHandler::showWebDialog(ad->getAdMsg(), ad->getAdUrl(), false);
    ad->release();
    ++shownCount;
    auto next = static_cast<int32_t>((i + 1) % size);
    // A single ad at index 0 is its own successor, so nothing is written then.
    if (next != adIndex) {
        adIndex = next;
        saveData();
    }
    return true;
}
