/*
 * Keeps the interstitials taken from the config and puts one at a time over the running scene.
 * setDataByJsonValue fills the list, getAllAdImgUrl names the pictures it needs, and
 * showQMInterstitial searches from adIndex for an ad whose picture is present, then stores the
 * index after it. The list owns one reference per ad, given back in clearAds.
 */
#include "ccgamelibs/QMInterstitialManager.h"

#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMInterstitialData.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMSavePoint.h"
#include "engine/app/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scene.h"

#include <rapidjson/document.h>

const char* const data_intes_ad_index = "qmins4tsiti_uuddex934";

namespace {
QMInterstitialManager* instance = nullptr;
}

QMInterstitialManager* QMInterstitialManager::getInstance() {
    if (!instance) {
        instance = new QMInterstitialManager();
        instance->readData();
    }
    return instance;
}

QMInterstitialManager* QMInterstitialManager::getInstanceIfExists() { return instance; }

void QMInterstitialManager::releaseInstance() {
    QMInterstitialManager* manager = instance;
    // Cleared before the release, so nobody can fetch the manager while it is being destroyed.
    instance = nullptr;
    if (manager) manager->release();
}

QMInterstitialManager::~QMInterstitialManager() { clearAds(); }

void QMInterstitialManager::clearAds() {
    for (QMInterstitialData* ad : ads) ad->release();
    ads.clear();
}

// Leaves adIndex and shownCount alone, so neither the rotation nor the once-per-run limit starts
// over.
void QMInterstitialManager::cleanUp() {
    isAdEnable = false;
    clearAds();
}

void QMInterstitialManager::readData() {
    adIndex = engine::UserDefault::getInstance()->getIntegerForKey(data_intes_ad_index, 0);
}

void QMInterstitialManager::saveData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(data_intes_ad_index, adIndex);
    QMSavePoint::flush();
}

void QMInterstitialManager::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, SECTION_KEY);
    if (!section) return;
    QMConfigReader::Scope scope(SECTION_KEY);
    QMConfigReader::readBool(*section, "is_ad_enable", isAdEnable);
    QMConfigReader::readAdList(*section, [this] { clearAds(); }, [this](const rapidjson::Value& element) {
        QMInterstitialData* ad = QMInterstitialData::create();
        ad->setDataByJsonValue(element);
        // Balances the release in clearAds; the autoreleased ad would not outlive the pool without
        // it.
        ad->retain();
        ads.push_back(ad);
    });
    QMConfigReader::noteUnknownKeys(*section, {"is_ad_enable", "ad_list"});
}

void QMInterstitialManager::setAppIsInReview(bool inReview) {
    if (inReview) isAdEnable = false;
}

std::vector<std::string> QMInterstitialManager::getAllAdImgUrl() const {
    // Ads without a picture address are skipped, so positions in this list need not match those of
    // getAdDataByIndex.
    std::vector<std::string> urls;
    if (!isAdEnable) return urls;
    for (QMInterstitialData* ad : ads) {
        if (!ad->getAdImgUrl().empty()) urls.push_back(ad->getAdImgUrl());
    }
    return urls;
}

QMInterstitialData* QMInterstitialManager::getAdDataByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= ads.size()) return nullptr;
    // The pointer is borrowed: the list keeps its reference, and a caller that holds the ad past
    // the next clearAds must retain it.
    return ads[index];
}

bool QMInterstitialManager::showQMInterstitial() {
    if (!isAdEnable || (isOnlyShowOneTime && shownCount > 0) || ads.empty()) return false;
    int64_t size = static_cast<int64_t>(ads.size());
    // A stored index that is negative or past the list (a shorter list this run) is brought into it.
    int64_t start = ((adIndex % size) + size) % size;
    int64_t b = -1;
    // Tries each ad at most once, wrapping at the end: with 3 ads and start 2 the order is 2, 0,
    // 1.
    for (int64_t k = 0; k < size; ++k) {
        int64_t candidate = (start + k) % size;
        // Must come before getIsAdReady, which only reads the flag; this call notices a picture
        // that arrived since the last attempt.
        ads[candidate]->checkReadyStatus();
        if (ads[candidate]->getIsAdReady()) {
            b = candidate;
            break;
        }
    }
    // Leaves the index and the count untouched, so the next call begins at the same ad.
    if (b < 0) return false;
    QMInterstitialData* ad = ads[b];
    bool shown = false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) {
        QMInterstitialNode* node =
            QMInterstitialNode::createWithArguments(QMConfigUtils::getAdImagePath(ad->getAdImgUrl()), ad->getClickUrl());
        if (node) {
            scene->addChild(node, INTERSTITIAL_Z_ORDER);
            shown = true;
        }
    }
    // Also reached when no node was added: the attempt counts and the rotation moves past this ad.
    ++shownCount;
    // Continues from the ad chosen, not from start: with 4 ads, start 1 and only ad 3 ready, b is
    // 3 and next is 0.
    auto next = static_cast<int32_t>((b + 1) % size);
    if (next != adIndex) {
        adIndex = next;
        saveData();
    }
    return shown;
}
