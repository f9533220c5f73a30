/*
 * Finds the next house interstitial that is ready and lays it over the running scene. The rotation
 * member holds the ads, the index and the conditions for showing; showQMInterstitial searches from
 * its current place, builds the node, then reports back so the rotation can advance. getInstance
 * reads the stored index as it creates the manager.
 */
#include "ccgamelibs/QMInterstitialManager.h"

#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMInterstitialData.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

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
    // Cleared first, so getInstanceIfExists returns null while the manager is being released.
    instance = nullptr;
    if (manager) manager->release();
}

QMInterstitialManager::QMInterstitialManager() : rotation(SECTION_KEY, data_intes_ad_index) {}

void QMInterstitialManager::cleanUp() { rotation.cleanUp(); }

void QMInterstitialManager::readData() { rotation.readIndex(); }

void QMInterstitialManager::saveData() { rotation.saveIndex(); }

void QMInterstitialManager::setDataByJsonValue(const rapidjson::Value& value) { rotation.setDataByJsonValue(value); }

void QMInterstitialManager::setAppIsInReview(bool inReview) { rotation.setAppIsInReview(inReview); }

// A disabled section gives an empty list, and ads without a picture are left out. Two ads sharing
// a picture give its url twice.
std::vector<std::string> QMInterstitialManager::getAllAdImgUrl() const {
    std::vector<std::string> urls;
    if (!rotation.isEnabled()) return urls;
    for (QMInterstitialData* ad : rotation.getAds()) {
        if (!ad->getAdImgUrl().empty()) urls.push_back(ad->getAdImgUrl());
    }
    return urls;
}

bool QMInterstitialManager::showQMInterstitial() {
    if (!rotation.mayShow()) return false;
    const std::vector<QMInterstitialData*>& ads = rotation.getAds();
    // The first ready ad from the current one on, wrapping round the list.
    const size_t start = rotation.wrappedIndex();
    QMInterstitialData* ad = nullptr;
    size_t position = 0;
    // With three ads and a start of 2, the order tried is 2, 0, 1. Each ad is tried at most once,
    // and an empty list never reaches the modulo.
    for (size_t k = 0; k < ads.size() && !ad; ++k) {
        const size_t candidate = (start + k) % ads.size();
        // The result is not used: it is true only for the call that makes the ad ready, while
        // getIsAdReady also covers ads made ready earlier.
        ads[candidate]->checkReadyStatus();
        if (ads[candidate]->getIsAdReady()) {
            ad = ads[candidate];
            position = candidate;
        }
    }
    // Returns before noteShown and moveAfter, so a search that finds no ready ad is not counted as
    // a showing.
    if (!ad) return false;
    bool shown = false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) {
        QMInterstitialNode* node = QMInterstitialNode::createWithArguments(
            QMConfigUtils::getAdImagePath(ad->getAdImgUrl()), ad->getClickUrl());
        if (node) {
            scene->addChild(node, INTERSTITIAL_Z_ORDER);
            shown = true;
        }
    }
    rotation.noteShown();
    // Moves on from the ad found, not from start: if ad 0 was not ready and ad 1 was taken, the
    // rotation passes 1.
    rotation.moveAfter(position);
    return shown;
}
