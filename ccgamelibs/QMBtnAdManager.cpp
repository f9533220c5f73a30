#include "ccgamelibs/QMBtnAdManager.h"

#include "ccgamelibs/QMBtnAdData.h"
#include "ccgamelibs/QMBtnAdNode.h"

#include <algorithm>

namespace {
QMBtnAdManager* instance = nullptr;
}

QMBtnAdManager* QMBtnAdManager::getInstance() {
    if (!instance) instance = new QMBtnAdManager();
    return instance;
}

QMBtnAdManager* QMBtnAdManager::getInstanceIfExists() { return instance; }

void QMBtnAdManager::releaseInstance() {
    QMBtnAdManager* manager = instance;
    // Cleared before the release, so a node that leaves its scene during the destruction finds no
    // manager and does not touch the lists being emptied.
    instance = nullptr;
    if (manager) manager->release();
}

QMBtnAdManager::QMBtnAdManager() : rotation(SECTION_KEY, nullptr) {}

QMBtnAdManager::~QMBtnAdManager() {
    // The ads go before the nodes that show them, as they always have.
    rotation.cleanUp();
    nodes.clear();
}

void QMBtnAdManager::cleanUp() { rotation.cleanUp(); }

void QMBtnAdManager::setDataByJsonValue(const rapidjson::Value& value) { rotation.setDataByJsonValue(value); }

void QMBtnAdManager::setAppIsInReview(bool inReview) { rotation.setAppIsInReview(inReview); }

std::vector<std::string> QMBtnAdManager::getAllAdImgUrl() const {
    std::vector<std::string> urls;
    if (!rotation.isEnabled()) return urls;
    for (QMBtnAdData* ad : rotation.getAds()) {
        if (!ad->getNorImgUrl().empty()) urls.push_back(ad->getNorImgUrl());
        if (!ad->getDowImgUrl().empty()) urls.push_back(ad->getDowImgUrl());
    }
    return urls;
}

void QMBtnAdManager::checkAdReadyStatus() {
    const std::vector<QMBtnAdData*>& ads = rotation.getAds();
    if (ads.empty()) return;
    if (rotation.getIndex() < 0 || static_cast<size_t>(rotation.getIndex()) >= ads.size()) rotation.setIndex(0);
    const auto adIndex = static_cast<size_t>(rotation.getIndex());
    // Pictures land in whatever order the transfers finish. So that the run still starts at the
    // first ready ad in list order, an ad before the current one whose pictures have just all
    // landed takes over; ads that were ready already do not, so a click's rotation stands.
    const bool currentReady = ads[adIndex]->getIsAdReady();
    for (size_t i = 0; i < ads.size(); ++i) {
        if (currentReady && i == adIndex) return;
        const bool justReady = ads[i]->checkReadyStatus();
        if (currentReady ? justReady : ads[i]->getIsAdReady()) {
            rotation.setIndex(static_cast<int32_t>(i));
            updateBtnAdNodes();
            return;
        }
    }
}

void QMBtnAdManager::updateBtnAdNodes() {
    // A node may leave its scene while it redraws; the walk holds every node until it is done.
    const engine::RefVector<QMBtnAdNode> walk = nodes;
    for (QMBtnAdNode* node : walk) node->updateBtnNode();
}

QMBtnAdData* QMBtnAdManager::getBtnAdDataByIndex(int index) const { return rotation.getAd(index); }

void QMBtnAdManager::btnAdClicked() {
    const std::vector<QMBtnAdData*>& ads = rotation.getAds();
    const int32_t adIndex = rotation.getIndex();
    if (ads.empty()) return;
    size_t current = adIndex < 0 || static_cast<size_t>(adIndex) >= ads.size() ? 0 : static_cast<size_t>(adIndex);
    size_t next = (current + 1) % ads.size();
    // The next ad is tested again: the readiness walk stops at the first ready ad, so without
    // this no later ad would ever be reached.
    QMBtnAdData* candidate = ads[next];
    if (next != static_cast<size_t>(adIndex) && (candidate->getIsAdReady() || candidate->checkReadyStatus())) {
        rotation.setIndex(static_cast<int32_t>(next));
        updateBtnAdNodes();
    }
}

void QMBtnAdManager::addBtnAdNode(QMBtnAdNode* node) {
    if (!node || nodes.contains(node)) return;
    nodes.pushBack(node);
}

void QMBtnAdManager::removeBtnAdNode(QMBtnAdNode* node) { nodes.eraseObject(node); }
