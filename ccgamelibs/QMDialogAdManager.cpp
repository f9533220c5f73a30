/*
 * Shows the house dialog ads in turn through the platform's web dialog. The rotation member holds
 * the ads, the index and the conditions for showing, and most methods pass straight to it.
 * getInstance reads the stored index as it creates the manager, before any caller can show an ad.
 */
#include "ccgamelibs/QMDialogAdManager.h"

#include "ccgamelibs/QMDialogAdData.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "engine/base/RefPtr.h"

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
    // Cleared before the release, so getInstanceIfExists cannot hand out a manager that is going
    // away.
    instance = nullptr;
    if (manager) manager->release();
}

QMDialogAdManager::QMDialogAdManager() : rotation(SECTION_KEY, data_dialog_ad_index) {}

void QMDialogAdManager::cleanUp() { rotation.cleanUp(); }

void QMDialogAdManager::readData() { rotation.readIndex(); }

void QMDialogAdManager::saveData() { rotation.saveIndex(); }

void QMDialogAdManager::setDataByJsonValue(const rapidjson::Value& value) { rotation.setDataByJsonValue(value); }

void QMDialogAdManager::setAppIsInReview(bool inReview) { rotation.setAppIsInReview(inReview); }

bool QMDialogAdManager::showQMDialogAd() {
    if (!rotation.mayShow()) return false;
    // Kept in i so that the ad opened and the ad the rotation moves past are the same one.
    const size_t i = rotation.wrappedIndex();
    const engine::RefPtr<QMDialogAdData> ad = rotation.getAds()[i];  // held while the dialog opens
    QMPlatformHandler::showWebDialog(ad->getAdMsg(), ad->getAdUrl(), false);
    rotation.noteShown();
    rotation.moveAfter(i);
    return true;
}
