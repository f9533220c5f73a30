#pragma once

#include "engine/base/RefVector.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// One house-ad rotation, shared by the dialog, interstitial and button managers: the ads of a
// section of the remote configuration in list order (retained), whether they are enabled, the
// current index, the one-per-run limit and how many were shown this run. With a store key the
// index carries on across runs through the settings store; without one it starts at 0 every run.
template <typename Ad>
class QMAdRotation {
public:
    QMAdRotation(const char* sectionKey, const char* storeKey) : sectionKey(sectionKey), storeKey(storeKey) {}
    ~QMAdRotation();
    QMAdRotation(const QMAdRotation&) = delete;
    QMAdRotation& operator=(const QMAdRotation&) = delete;

    // Disabled, with no ads.
    void cleanUp();
    // The stored index (with a store key; otherwise nothing happens).
    void readIndex();
    // Puts the index in the store and writes it to disk (with a store key).
    void saveIndex();
    // "is_ad_enable" and "ad_list" of the section, when the document has it.
    void setDataByJsonValue(const rapidjson::Value& value);
    void setAppIsInReview(bool inReview);

    // Enabled, with ads, and not held back by the one-per-run limit.
    [[nodiscard]] bool mayShow() const;
    // The index brought into the list: a stored index may be negative or past a shorter list
    // of this run. The list must not be empty.
    [[nodiscard]] size_t wrappedIndex() const;
    // Makes the ad after `position` the current one, storing the index when it changed.
    void moveAfter(size_t position);
    void noteShown() { ++shownCount; }

    [[nodiscard]] bool isEnabled() const { return enabled; }
    [[nodiscard]] int32_t getIndex() const { return index; }
    void setIndex(int32_t value) { index = value; }
    [[nodiscard]] bool isOnlyShowOneTime() const { return onlyShowOneTime; }
    void setOnlyShowOneTime(bool value) { onlyShowOneTime = value; }
    [[nodiscard]] int32_t getShownCount() const { return shownCount; }
    [[nodiscard]] const std::vector<Ad*>& getAds() const { return ads.pointers(); }
    // Null outside the list.
    [[nodiscard]] Ad* getAd(int position) const;

private:
    void clearAds();

    const char* sectionKey;
    const char* storeKey;  // null: the index is not stored
    bool enabled = false;
    int32_t index = 0;
    bool onlyShowOneTime = false;
    int32_t shownCount = 0;
    engine::RefVector<Ad> ads;
};
