#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/io/UserDefault.h"
#include "progression/GameData.h"
#include "progression/RecordAutosave.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gold as the file on disk holds it (a fresh store instance reads the file).
unsigned goldOnDisk() {
    engine::UserDefault disk(engine::UserDefault::getInstance()->getFilePath());
    return static_cast<unsigned>(
        std::stoll(QMTools::qmDecodeData(disk.getStringForKey("dataghrou3op6dafodfnjmoney", ""))));
}

class RecordAutosaveTest : public testsupport::EngineTest {
protected:
    SettingsSandbox sandbox;
};

TEST_F(RecordAutosaveTest, TheRecordIsSavedEveryMinuteOfPlayOnly) {
    runEmptyScene();
    GameData* record = GameData::shareData();
    RecordAutosave::start();
    EXPECT_TRUE(RecordAutosave::isRunning());
    record->gold = 1234;
    stepSeconds(59.9);
    EXPECT_EQ(goldOnDisk(), 1000u);
    stepSeconds(0.2);
    EXPECT_EQ(goldOnDisk(), 1234u);

    // In the background the loop stops, and so does the count.
    record->gold = 555;
    engine::Director::getInstance()->stopAnimation();
    stepSeconds(120);
    EXPECT_EQ(goldOnDisk(), 1234u);
    engine::Director::getInstance()->startAnimation();
    stepSeconds(60);
    EXPECT_EQ(goldOnDisk(), 555u);
    RecordAutosave::stop();
    EXPECT_FALSE(RecordAutosave::isRunning());
}

TEST_F(RecordAutosaveTest, LevelUpsAndPurchasesSaveAtOnce) {
    GameData* record = GameData::shareData();
    record->gold = 4000;
    record->experience = GameData::experienceToLevelUp(record->level);
    ASSERT_TRUE(record->checkLevelUp().levelledUp);
    EXPECT_EQ(goldOnDisk(), 4000u);

    // A purchase as the shop makes one: gold taken, the prop or weapon given, then a notification.
    ASSERT_TRUE(record->reduceMoney(300));
    EXPECT_EQ(goldOnDisk(), 4000u);  // spending alone is not a save point
    record->propCount[1] += 1;
    record->dataChanged();
    EXPECT_EQ(goldOnDisk(), 3700u);
    ASSERT_TRUE(record->reduceMoney(700));
    record->weaponOwned[2] = 1;
    record->dataChanged();
    EXPECT_EQ(goldOnDisk(), 3000u);
    // A prop used is no purchase.
    record->gold = 2000;
    record->propCount[1] -= 1;
    record->dataChanged();
    EXPECT_EQ(goldOnDisk(), 3000u);
}

}  // namespace
