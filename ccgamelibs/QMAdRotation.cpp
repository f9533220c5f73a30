/*
 * Fills a list of ads from one section of a JSON document and moves an index through it, wrapping
 * at the end. The index is kept as it was read or set, even when it does not fit the list, and is
 * brought into range only when wrappedIndex is asked. The template bodies live here instead of in
 * the header, so they exist only for the ad types instantiated at the end.
 */
#include "ccgamelibs/QMAdRotation.h"

#include "ccgamelibs/QMBtnAdData.h"
#include "ccgamelibs/QMConfigReader.h"
#include "ccgamelibs/QMDialogAdData.h"
#include "ccgamelibs/QMInterstitialData.h"
#include "ccgamelibs/QMSavePoint.h"
#include "engine/io/UserDefault.h"

#include <rapidjson/document.h>

template <typename Ad>
QMAdRotation<Ad>::~QMAdRotation() = default;

template <typename Ad>
void QMAdRotation<Ad>::clearAds() {
    ads.clear();
}

template <typename Ad>
void QMAdRotation<Ad>::cleanUp() {
    enabled = false;
    clearAds();
}

template <typename Ad>
void QMAdRotation<Ad>::readIndex() {
    if (storeKey) index = engine::UserDefault::getInstance()->getIntegerForKey(storeKey, 0);
}

template <typename Ad>
void QMAdRotation<Ad>::saveIndex() {
    if (!storeKey) return;
    engine::UserDefault::getInstance()->setIntegerForKey(storeKey, index);
    QMSavePoint::flush();
}

template <typename Ad>
void QMAdRotation<Ad>::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, sectionKey);
    if (!section) return;
    QMConfigReader::Scope scope(sectionKey);
    QMConfigReader::readBool(*section, "is_ad_enable", enabled);
    // Clearing is passed as a callback, so the old ads stay in place until the reader calls it.
    QMConfigReader::readAdList(
        *section, [this] { clearAds(); },
        [this](const rapidjson::Value& element) {
            Ad* ad = Ad::create();
            ad->setDataByJsonValue(element);
            ads.pushBack(ad);
        });
    QMConfigReader::noteUnknownKeys(*section, {"is_ad_enable", "ad_list"});
}

template <typename Ad>
void QMAdRotation<Ad>::setAppIsInReview(bool inReview) {
    // This can only switch the ads off; passing false leaves the configured state as it is.
    if (inReview) enabled = false;
}

template <typename Ad>
bool QMAdRotation<Ad>::mayShow() const {
    return enabled && !ads.empty() && !(onlyShowOneTime && shownCount >= 1);
}

template <typename Ad>
size_t QMAdRotation<Ad>::wrappedIndex() const {
    const auto size = static_cast<int64_t>(ads.size());
    // The size is made signed so that a negative index keeps its sign in the remainder. With three
    // ads, -1 gives -1, then 2, then 2; 7 gives 1, then 4, then 1.
    return static_cast<size_t>(((index % size) + size) % size);
}

template <typename Ad>
void QMAdRotation<Ad>::moveAfter(size_t position) {
    // The list must not be empty, or the remainder divides by zero. With three ads, position 2
    // leads back to 0.
    const auto next = static_cast<int32_t>((position + 1) % ads.size());
    if (next == index) return;
    index = next;
    saveIndex();
}

template <typename Ad>
Ad* QMAdRotation<Ad>::getAd(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= ads.size()) return nullptr;
    return ads[static_cast<size_t>(position)];
}

// A further ad type needs its own line here, or its members fail to link.
template class QMAdRotation<QMBtnAdData>;
template class QMAdRotation<QMDialogAdData>;
template class QMAdRotation<QMInterstitialData>;
