#include "ccgamelibs/QMBtnAdManager.h"

#include "ccgamelibs/QMBtnAdData.h"
#include "ccgamelibs/QMBtnAdNode.h"
#include "ccgamelibs/QMConfigReader.h"

#include <rapidjson/document.h>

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
    instance = nullptr;
    if (manager) manager->release();
}

QMBtnAdManager::~QMBtnAdManager() {
    clearAds();
    for (QMBtnAdNode* node : nodes) node->release();
    nodes.clear();
}

void QMBtnAdManager::clearAds() {
    for (QMBtnAdData* ad : ads) ad->release();
    ads.clear();
}

void QMBtnAdManager::cleanUp() {
    isAdEnable = false;
    clearAds();
}

void QMBtnAdManager::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, SECTION_KEY);
    if (!section) return;
    QMConfigReader::Scope scope(SECTION_KEY);
    QMConfigReader::readBool(*section, "is_ad_enable", isAdEnable);
    QMConfigReader::readAdList(*section, [this] { clearAds(); }, [this](const rapidjson::Value& element) {
        QMBtnAdData* ad = QMBtnAdData::create();
        ad->setDataByJsonValue(element);
        ad->retain();
        ads.push_back(ad);
    });
    QMConfigReader::noteUnknownKeys(*section, {"is_ad_enable", "ad_list"});
}

void QMBtnAdManager::setAppIsInReview(bool inReview) {
    if (inReview) isAdEnable = false;
}

std::vector<std::string> QMBtnAdManager::getAllAdImgUrl() const {
    std::vector<std::string> urls;
    if (!isAdEnable) return urls;
    for (QMBtnAdData* ad : ads) {
        if (!ad->getNorImgUrl().empty()) urls.push_back(ad->getNorImgUrl());
        if (!ad->getDowImgUrl().empty()) urls.push_back(ad->getDowImgUrl());
    }
    return urls;
}

void QMBtnAdManager::checkAdReadyStatus() {
    if (ads.empty()) return;
    if (adIndex < 0 || static_cast<size_t>(adIndex) >= ads.size()) adIndex = 0;
    // Pictures land in whatever order the transfers finish. So that the run still starts at the
    // first ready ad in list order, an ad before the current one whose pictures have just all
    // landed takes over; ads that were ready already do not, so a click's rotation stands.
    const bool currentReady = ads[adIndex]->getIsAdReady();
    for (size_t i = 0; i < ads.size(); ++i) {
        if (currentReady && i == static_cast<size_t>(adIndex)) return;
        const bool justReady = ads[i]->checkReadyStatus();
        if (currentReady ? justReady : ads[i]->getIsAdReady()) {
            adIndex = static_cast<int32_t>(i);
            updateBtnAdNodes();
            return;
        }
    }
}

void QMBtnAdManager::updateBtnAdNodes() {
    // A node may leave its scene while it redraws; the walk holds every node until it is done.
    std::vector<QMBtnAdNode*> walk = nodes;
    for (QMBtnAdNode* node : walk) node->retain();
    for (QMBtnAdNode* node : walk) node->updateBtnNode();
    for (QMBtnAdNode* node : walk) node->release();
}

QMBtnAdData* QMBtnAdManager::getBtnAdDataByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= ads.size()) return nullptr;
    return ads[index];
}

void QMBtnAdManager::btnAdClicked() {
    if (ads.empty()) return;
    size_t current = adIndex < 0 || static_cast<size_t>(adIndex) >= ads.size() ? 0 : static_cast<size_t>(adIndex);
    size_t next = (current + 1) % ads.size();
    // The next ad is tested again: the readiness walk stops at the first ready ad, so without
    // this no later ad would ever be reached.
    QMBtnAdData* candidate = ads[next];
    if (next != static_cast<size_t>(adIndex) && (candidate->getIsAdReady() || candidate->checkReadyStatus())) {
        adIndex = static_cast<int32_t>(next);
        updateBtnAdNodes();
    }
}

void QMBtnAdManager::addBtnAdNode(QMBtnAdNode* node) {
    if (!node || std::find(nodes.begin(), nodes.end(), node) != nodes.end()) return;
    node->retain();
    nodes.push_back(node);
}

void QMBtnAdManager::removeBtnAdNode(QMBtnAdNode* node) {
    auto found = std::find(nodes.begin(), nodes.end(), node);
    if (found == nodes.end()) return;
    nodes.erase(found);
    node->release();
}
