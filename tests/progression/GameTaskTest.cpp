/*
 * Exercises GameTask without a scene: random draws on each map, the static tables, the completed
 * and failed rules, and the card text. A default-constructed task draws itself from GameData's
 * currentMap and the clock, while the four-argument form fixes kind, difficulty, bird type and
 * map. Tests then drive progress through setCompletedCount and setUsedTime instead of catching
 * birds or letting seconds pass. The fixture points file lookup at the game's resources and forces
 * English, because the card text is compared word for word.
 */
#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "progression/GameData.h"
#include "progression/GameTask.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class GameTaskTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The file utilities are a shared singleton, so the old paths are kept here and put back
        // in TearDown; otherwise later tests would inherit this fixture's paths.
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
        engine::Application::getInstance()->setLanguageOverride("en");
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        engine::Application::getInstance()->setLanguageOverride("");
    }
    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
};

// Random tasks drawn a second apart (the draw reseeds with the time) on every map: each one is
// a row of the tables, and a one-kind task only asks for a kind its map has.
TEST_F(GameTaskTest, RandomTasksFollowTheTablesAndTheMapsBirds) {
    GameData* data = GameData::shareData();
    for (int map = 0; map < GameData::MAP_COUNT; ++map) {
        data->currentMap = map;
        std::set<int> kinds;
        std::set<int> times;
        std::set<int> types;
        for (int i = 0; i < 400; ++i) {
            engine::Clock::getInstance()->advanceSeconds(1.0);
            GameTask task;
            kinds.insert(task.getTaskIndex());
            times.insert(task.getRequiredTime());
            // Works back from the time to the difficulty: 120 gives 0, 300 gives 1, anything else
            // 2. The assertion below catches a stray time: 200 would become difficulty 2, whose
            // time is 600, and fail.
            int d = task.getRequiredTime() == 120 ? 0 : task.getRequiredTime() == 300 ? 1 : 2;
            ASSERT_TRUE(task.getRequiredTime() == GameTask::timeFor(d)) << task.getRequiredTime();
            EXPECT_EQ(task.getAwardGold(), GameTask::goldFor(d));
            EXPECT_EQ(task.getAwardExp(), GameTask::expFor(map, d));
            EXPECT_EQ(task.getCompletedCount(), 0);
            EXPECT_EQ(task.getUsedTime(), 0);
            switch (task.getTaskIndex()) {
                case 0:
                    // The type doubles as a marker when no single kind is asked for: -1 for a task
                    // counting any birds, -2 for one that only needs time played.
                    EXPECT_EQ(task.getRequiredType(), -1);
                    EXPECT_EQ(task.getRequiredCount(), GameTask::anyBirdsCountFor(d));
                    break;
                case 1:
                    types.insert(task.getRequiredType());
                    // Asserted rather than expected, so a kind the map lacks ends the test before
                    // it is used to look up a count.
                    ASSERT_TRUE(GameTask::isKindAllowed(task.getRequiredType(), map))
                        << "map " << map << " kind " << task.getRequiredType();
                    EXPECT_EQ(task.getRequiredCount(), GameTask::kindCountFor(task.getRequiredType(), d));
                    break;
                default:
                    EXPECT_EQ(task.getTaskIndex(), 2);
                    EXPECT_EQ(task.getRequiredType(), -2);
                    EXPECT_EQ(task.getRequiredCount(), 0);
                    break;
            }
        }
        EXPECT_EQ(kinds.size(), 3u) << "map " << map;
        EXPECT_EQ(times, (std::set<int>{120, 300, 600})) << "map " << map;
        ASSERT_FALSE(types.empty());
        if (map == 0) {
            // The set is ordered, so rbegin is the highest kind drawn. The emptiness check above
            // has to come first, since an empty set has no last element to read.
            EXPECT_LT(*types.rbegin(), 12);
        } else {
            // The map's own kinds do come up.
            EXPECT_GE(*types.rbegin(), 12) << "map " << map;
        }
    }
}

TEST_F(GameTaskTest, TablesAndTheKindsEachMapMayAskFor) {
    EXPECT_EQ(GameTask::kindCountFor(0, 0), 15);
    EXPECT_EQ(GameTask::kindCountFor(11, 2), 12);
    EXPECT_EQ(GameTask::kindCountFor(12, 1), 12);
    EXPECT_EQ(GameTask::kindCountFor(18, 2), 9);
    // Experience by map; maps past the table count as its last row, below it as its first.
    EXPECT_EQ(GameTask::expFor(0, 2), 100);
    EXPECT_EQ(GameTask::expFor(1, 0), 100);
    EXPECT_EQ(GameTask::expFor(2, 1), 3000);
    EXPECT_EQ(GameTask::expFor(3, 2), 10000);
    EXPECT_EQ(GameTask::expFor(-4, 1), 30);
    struct Case {
        int map;
        std::set<int> own;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {12, 13, 14, 15}}, Case{2, {16, 17}}, Case{3, {18}}}) {
        // The range runs past both ends, so -1, 19 and 20 must be refused everywhere. A map's own
        // kinds are not carried forward: 12 is allowed on map 1 but not on 2 or 3.
        for (int kind = -1; kind <= 20; ++kind) {
            const bool expected = (kind >= 0 && kind < 12) || c.own.count(kind) > 0;
            EXPECT_EQ(GameTask::isKindAllowed(kind, c.map), expected) << "map " << c.map << " kind " << kind;
        }
    }
}

TEST_F(GameTaskTest, CompletionAndFailureByCountAndTime) {
    struct Case {
        int kind;
        int count;
        int used;
        bool completed;
        bool failed;
    };
    // Kind 0 at difficulty 0: 50 birds in 120 s; kind 2 at difficulty 0: play 120 s.
    const Case cases[] = {
        {0, 49, 120, false, false}, {0, 50, 120, true, false}, {0, 80, 1, true, false},   {0, 50, 121, false, true},
        {0, 0, 121, false, true},   {1, 15, 120, true, false}, {1, 14, 121, false, true}, {2, 0, 119, false, false},
        {2, 0, 120, true, false},   {2, 0, 5000, true, false},
    };
    // For kinds 0 and 1 the limit is inclusive: 50 birds at 120 s completes, while the same 50 at
    // 121 s fails. With 49 birds at 120 s the task is neither. Kind 2 ignores the count, completes
    // from 120 s onwards and does not fail even at 5000 s.
    for (const Case& c : cases) {
        GameTask task(c.kind, 0, 0, 0);
        task.setCompletedCount(c.count);
        task.setUsedTime(c.used);
        EXPECT_EQ(task.isCompleted(), c.completed) << "kind " << c.kind << " count " << c.count << " used " << c.used;
        EXPECT_EQ(task.isFailed(), c.failed) << "kind " << c.kind << " count " << c.count << " used " << c.used;
    }
}

TEST_F(GameTaskTest, CardTextShowsProgressCappedAtTheTaskLimits) {
    GameTask hunt(1, 1, 3, 0);  // 25 of kind 3 in 300 s for 200 gold and 30 experience
    hunt.setCompletedCount(40);
    hunt.setUsedTime(75);
    // The 40 catches show as 25, and 75 s reads as 01:15. Only the display is capped.
    EXPECT_EQ(hunt.getTaskContent(), "Catch 25/25\n200 gold + 30 exp\n01:15 / 05:00");
    hunt.setUsedTime(301);
    EXPECT_EQ(hunt.getTaskContent(), "Catch 25/25\n200 gold + 30 exp\n05:00 / 05:00");

    GameTask play(2, 2, 0, 2);  // play 600 s for 400 gold and 10000 experience
    play.setUsedTime(61);
    EXPECT_EQ(play.getTaskContent(), "Hunt for 10 min\n400 gold + 10000 exp\n01:01 / 10:00");
}

}  // namespace
