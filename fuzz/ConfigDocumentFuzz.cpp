/*
 * Applies arbitrary bytes as a configuration document and checks what the records and the ad
 * managers hold afterwards. Each input runs twice, without and with a note listener. The managers
 * are singletons that would carry state from one pass into the next, so releaseRecords ends each
 * pass. Files go to a temporary folder that is made once per process.
 */
#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMChannelData.h"
#include "ccgamelibs/QMCommentData.h"
#include "ccgamelibs/QMConfigDocument.h"
#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMDialogAdManager.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMShareData.h"
#include "ccgamelibs/QMUpdateData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "fuzz/FuzzTargets.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

namespace {

// Removed with everything in it when the process ends.
struct RunFolder {
    std::string path;
    ~RunFolder() {
        // With an error code a failed removal is reported there instead of being thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The ad managers read their stored rotation: a scratch store, never the player's.
const std::string& folder() {
    static const RunFolder run{[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fowlnet-fuzz-config-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. The
        // slash added below lets file names be appended directly.
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }()};
    return run.path;
}

// Drops the singletons so that the next getInstance starts afresh, then empties the pool. Pointers
// taken during the pass must not be used after this call.
void releaseRecords() {
    QMBtnAdManager::releaseInstance();
    QMDialogAdManager::releaseInstance();
    QMInterstitialManager::releaseInstance();
    QMChannelData::releaseInstance();
    engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace

int configDocument(const uint8_t* data, size_t size) {
    engine::FileUtils::getInstance()->setWritablePath(folder());
    // Dropped after the path is set, so that the store opened next is looked up in the scratch
    // folder.
    engine::UserDefault::destroyInstance();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The channel and the version come from the first byte, so overrides and reviews are reached.
    static const char* const channels[] = {"quillmoss", "google", "xiaomi", ""};
    static const char* const versions[] = {"1.0.0", "2.1.0", "0.9", ""};
    // Bits 0 and 1 pick the channel, bits 2 and 3 the version: a byte of 6 picks channel 2 and
    // version 1. The byte stays part of the document, and an empty input picks entry 0 of both.
    const unsigned pick = size ? data[0] : 0;
    // Once quietly and once with the checker's notes on: both paths must hold.
    for (bool listening : {false, true}) {
        if (listening) QMConfigReader::setListener([](const QMConfigReader::Note& note) { (void)note.text.size(); });
        QMCommentData* comment = QMCommentData::create();
        QMShareData* share = QMShareData::create();
        QMUpdateData* update = QMUpdateData::create();
        const QMConfigDocument::Result result =
            QMConfigDocument::apply(text, {comment, share, update}, versions[(pick >> 2) & 3], channels[pick & 3]);
        // Removed before the checks, so that the next input starts its first pass quietly again.
        QMConfigReader::setListener({});

        QMBtnAdManager* buttons = QMBtnAdManager::getInstance();
        QMDialogAdManager* dialogs = QMDialogAdManager::getInstance();
        QMInterstitialManager* interstitials = QMInterstitialManager::getInstance();
        if (!result.applied) {
            check(!result.error.empty(), "a refused document says why");
            // A reward of 0 and the key text "null" are what a record holds when nothing has been
            // applied to it.
            check(!comment->getIsCommentEnable() && comment->getCommentReward() == 0 &&
                      comment->getCommentKey() == "null" && !share->getIsShareEnable() && !update->getIsEnableUpdate(),
                  "a refused document changes no record");
            check(!buttons->getIsAdEnable() && buttons->getAdCount() == 0 && dialogs->getAdCount() == 0 &&
                      interstitials->getAdCount() == 0,
                  "a refused document brings no ads");
        }
        check(buttons->getAdCount() <= QMConfigReader::MAX_AD_LIST &&
                  dialogs->getAdCount() <= QMConfigReader::MAX_AD_LIST &&
                  interstitials->getAdCount() <= QMConfigReader::MAX_AD_LIST,
              "ad lists stay within their cap");
        if (result.inReview) {
            check(!buttons->getIsAdEnable() && !dialogs->getIsAdEnable() && !interstitials->getIsAdEnable() &&
                      !comment->getIsCommentEnable() && !share->getIsShareEnable() && !update->getIsEnableUpdate(),
                  "in review nothing is offered");
        }
        for (const std::string& url : buttons->getAllAdImgUrl()) {
            const std::string path = QMConfigUtils::getAdImagePath(url);
            // An empty path is accepted as an answer; otherwise the folder must be its prefix,
            // since rfind from position 0 tests only the start.
            check(path.empty() || path.rfind(QMConfigUtils::getAdImageFolder(), 0) == 0,
                  "pictures stay in their folder");
        }
        // No property is checked on these two calls: they are run for the crashes and sanitizer
        // reports they might bring.
        buttons->checkAdReadyStatus();
        buttons->btnAdClicked();
        releaseRecords();
    }
    // Checked after both passes, so it covers the button clicks as well as the applying.
    check(!std::filesystem::exists(QMConfigUtils::getAdImageFolder()), "applying a document downloads nothing");
    return 0;
}

}  // namespace fuzz
