/*
 * Checks how the bot counts its visits to screens and picks a map on each. A scene noted in the
 * screen log opens a visit, and the room planner reads that log to tell a new visit, which moves
 * on to the next open map, from a repeated question, which gets the same answer. The scene
 * therefore has to be noted before the planner is asked. The log is then tried alone, with times
 * given in milliseconds.
 */
#include "engine/base/RefVector.h"
#include "engine/scene/Scene.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/RoomPlanner.h"
#include "platform/autoplay/ScreenLog.h"
#include "tests/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RoomPlannerTest : public testsupport::EngineTest {};

// Room selection goes to each open map in turn, one choice per visit however often it is asked.
TEST_F(RoomPlannerTest, EachVisitTakesTheNextOpenMapInTurn) {
    struct Case {
        const char* name;
        std::vector<int32_t> unlocked;
        std::vector<int> maps;  // per visit
        const char* chosen;
    };
    // The turn skips closed maps and wraps round: with maps 0 and 2 open the visits get 0, 2, 0.
    // With none open the answer is still map 0.
    const Case cases[] = {
        {"first only", {1, 0, 0}, {0, 0, 0}, "0 0 0"},    {"two open", {1, 1, 0}, {0, 1, 0, 1}, "0 1 0 1"},
        {"all open", {1, 1, 1}, {0, 1, 2, 0}, "0 1 2 0"}, {"a gap", {1, 0, 1}, {0, 2, 0}, "0 2 0"},
        {"none open", {0, 0, 0}, {0, 0}, "0 0"},
    };
    for (const Case& c : cases) {
        // The turn carries over from visit to visit, so each case starts with a fresh planner and
        // log.
        platform::BotHand hand(1u);
        platform::ScreenLog screens;
        platform::RoomPlanner room(hand, screens);
        // Holds the scenes of earlier visits, so a new one cannot be created at an old one's
        // address and pass for the same screen.
        engine::RefVector<engine::Scene> visits;
        for (size_t visit = 0; visit < c.maps.size(); ++visit) {
            engine::Scene* scene = engine::Scene::create();
            visits.pushBack(scene);
            ASSERT_TRUE(screens.note(scene, 0));
            EXPECT_EQ(room.mapForThisVisit(c.unlocked), c.maps[visit]) << c.name << " visit " << visit;
            EXPECT_EQ(room.mapForThisVisit(c.unlocked), c.maps[visit]) << c.name << " asked again";
        }
        EXPECT_EQ(room.getMapsChosen(), c.chosen) << c.name;
    }
}

// A screen seen again on the next frame is the same visit; another one is a new visit.
TEST_F(RoomPlannerTest, TheScreenLogCountsAVisitOncePerScreen) {
    engine::Scene* first = engine::Scene::create();
    engine::Scene* second = engine::Scene::create();
    platform::ScreenLog screens;
    EXPECT_EQ(screens.describe(), "none");
    EXPECT_TRUE(screens.note(first, 1000));
    EXPECT_FALSE(screens.note(first, 1500));
    EXPECT_TRUE(screens.note(second, 2500));
    // Coming back to an earlier screen is a new visit, the third, because another one stood in
    // between.
    EXPECT_TRUE(screens.note(first, 4000));
    EXPECT_EQ(screens.getVisits(), 3u);
    EXPECT_TRUE(screens.hasSeen("other"));
    EXPECT_FALSE(screens.hasSeen("game"));
    // Times count from the first note: 2500 less 1000 gives 1.5 s. The repeat at 1500 adds no
    // entry.
    EXPECT_EQ(screens.describe(), "other 0.0s > other 1.5s > other 3.0s");
}

}  // namespace
