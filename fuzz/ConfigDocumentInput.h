#pragma once

#include "ccgamelibs/QMBtnAdManager.h"
#include "ccgamelibs/QMChannelData.h"
#include "ccgamelibs/QMCommentData.h"
#include "ccgamelibs/QMConfigDocument.h"
#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMDialogAdManager.h"
#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMShareData.h"
#include "ccgamelibs/QMUpdateData.h"
#include "engine/base/AutoreleasePool.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One input of the configuration-document fuzz target, shared with the test that replays its
// corpus: the bytes are applied as a document from fresh records, once quietly and once with
// the checker's notes on, and the house-ad lists are walked afterwards. The caller owns the
// settings store (a scratch folder) and the autorelease pool.
inline void runConfigDocumentInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (bool listening : {false, true}) {
        if (listening) QMConfigReader::setListener([](const QMConfigReader::Note& note) { (void)note.text.size(); });
        QMCommentData* comment = QMCommentData::create();
        QMShareData* share = QMShareData::create();
        QMUpdateData* update = QMUpdateData::create();
        // The channel and the version come from the input's first byte, so overrides are reached.
        const char* channels[] = {"quillmoss", "google", "xiaomi", ""};
        const char* versions[] = {"1.0.0", "2.1.0", "0.9", ""};
        unsigned pick = size ? data[0] : 0;
        QMConfigDocument::apply(text, {comment, share, update}, versions[(pick >> 2) & 3], channels[pick & 3]);
        (void)QMBtnAdManager::getInstance()->getAllAdImgUrl();
        (void)QMInterstitialManager::getInstance()->getAllAdImgUrl();
        QMBtnAdManager::getInstance()->checkAdReadyStatus();
        QMBtnAdManager::getInstance()->btnAdClicked();
        QMConfigReader::setListener({});
        QMBtnAdManager::releaseInstance();
        QMDialogAdManager::releaseInstance();
        QMInterstitialManager::releaseInstance();
        QMChannelData::releaseInstance();
        engine::AutoreleasePool::getInstance()->clear();
    }
}
