#include "ccgamelibs/QMAdRotation.h"

#include "ccgamelibs/QMDialogAdData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/UserDefault.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <climits>
#include <string>

namespace {

constexpr const char* KEY = "rotation_test_index";

// A section of `count` dialog ads.
rapidjson::Document section(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += std::string(i ? "," : "") + R"({"ad_msg": "m)" + std::to_string(i) + R"(", "ad_url": "http://ads/)" +
                std::to_string(i) + "\"}";
    }
    rapidjson::Document document;
    document.Parse((R"({"ads": {"is_ad_enable": true, "ad_list": [)" + list + "]}}").c_str());
    return document;
}

// The rotation autoreleases the ads it parses: each test drains them, so the next test in the same
// process starts with no objects alive.
class QMAdRotationTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
};

TEST_F(QMAdRotationTest, AnyStoredIndexLandsOnAnAd) {
    SettingsSandbox sandbox;
    QMAdRotation<QMDialogAdData> rotation("ads", KEY);
    rotation.setDataByJsonValue(section(3));
    ASSERT_EQ(rotation.getAds().size(), 3u);
    const struct {
        int32_t stored;
        size_t position;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}, {7, 1}, {-1, 2}, {-3, 0}, {INT32_MAX, 1}, {INT32_MIN, 1}};
    for (const auto& c : cases) {
        rotation.setIndex(c.stored);
        EXPECT_EQ(rotation.wrappedIndex(), c.position) << c.stored;
    }
}

TEST_F(QMAdRotationTest, TheIndexIsStoredOnlyWhenItChangesAndOnlyWithAKey) {
    SettingsSandbox sandbox;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    QMAdRotation<QMDialogAdData> stored("ads", KEY);
    stored.setDataByJsonValue(section(1));
    stored.moveAfter(0);  // a single ad: the rotation stays where it is
    EXPECT_EQ(stored.getIndex(), 0);
    EXPECT_EQ(store->getIntegerForKey(KEY, -99), -99) << "nothing changed, nothing written";

    stored.setDataByJsonValue(section(2));
    stored.moveAfter(0);
    EXPECT_EQ(stored.getIndex(), 1);
    EXPECT_EQ(store->getIntegerForKey(KEY, -99), 1);
    sandbox.restart();  // the next run reads what was written to disk
    QMAdRotation<QMDialogAdData> nextRun("ads", KEY);
    nextRun.readIndex();
    EXPECT_EQ(nextRun.getIndex(), 1);

    // Without a key the rotation starts at the first ad every run and never touches the store.
    QMAdRotation<QMDialogAdData> unstored("ads", nullptr);
    unstored.setDataByJsonValue(section(2));
    unstored.readIndex();
    EXPECT_EQ(unstored.getIndex(), 0);
    unstored.moveAfter(0);
    EXPECT_EQ(unstored.getIndex(), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(KEY, -99), 1);
}

TEST_F(QMAdRotationTest, TheOneTimeLimitAndTheReviewHoldAdsBack) {
    SettingsSandbox sandbox;
    QMAdRotation<QMDialogAdData> rotation("ads", KEY);
    EXPECT_FALSE(rotation.mayShow()) << "no section yet";
    rotation.setDataByJsonValue(section(0));
    EXPECT_FALSE(rotation.mayShow()) << "enabled but empty";
    rotation.setDataByJsonValue(section(2));
    EXPECT_TRUE(rotation.mayShow());
    rotation.setOnlyShowOneTime(true);
    rotation.noteShown();
    EXPECT_FALSE(rotation.mayShow());
    rotation.setOnlyShowOneTime(false);
    EXPECT_TRUE(rotation.mayShow());
    rotation.setAppIsInReview(false);
    EXPECT_TRUE(rotation.mayShow());
    rotation.setAppIsInReview(true);
    EXPECT_FALSE(rotation.mayShow());
    rotation.cleanUp();
    EXPECT_TRUE(rotation.getAds().empty());
}

}  // namespace
