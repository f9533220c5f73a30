/*
 * Wraps the settings store's flush in a process-wide failure flag: the change from good to failing
 * logs and notifies, and the change back logs the recovery.
 */
#include "ccgamelibs/QMSavePoint.h"

#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

#include <utility>

namespace {

bool failing = false;
// While empty, the toast is used. A notice must not call flush, because the failure flag is set
// only after the notice returns.
QMSavePoint::Notice notice;

}  // namespace

bool QMSavePoint::flush() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->flush()) {
        if (failing) engine::log("save: %s written again", store->getFilePath().c_str());
        failing = false;
        return true;
    }
    const std::string& reason = store->getLastError();
    if (!failing) {
        engine::log("save: progress could not be saved to %s (%s); retrying at the next save",
                    store->getFilePath().c_str(), reason.c_str());
        const std::string text = QMTextManager::getInstance()->getStringByName(SAVE_FAILED_TEXT);
        if (notice) {
            notice(text);
        } else {
            QMPlatformHandler::showToast(text);
        }
    }
    failing = true;
    return false;
}

bool QMSavePoint::isFailing() { return failing; }

void QMSavePoint::setNotice(Notice n) { notice = std::move(n); }

// Keeps the installed notice; the next failed flush notifies again.
void QMSavePoint::reset() { failing = false; }
