#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "platform/autoplay/PropPlanner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

// Where a ball goes: onto the bird with most others within reach, never onto a bird over the
// bars, and birds off the screen count for nothing.
TEST(PropPlannerTest, ABallGoesWhereItCatchesMostBirdsClearOfTheBars) {
    const engine::Size win(960.0f, 640.0f);
    struct Case {
        const char* name;
        std::vector<Vec2> birds;
        int count;
        Vec2 spot;
    };
    const Case cases[] = {
        {"none", {}, 0, Vec2()},
        {"a lone bird", {Vec2(300, 300)}, 1, Vec2(300, 300)},
        {"a flock beats a pair",
         {Vec2(100, 300), Vec2(150, 300), Vec2(600, 320), Vec2(650, 320), Vec2(620, 380)},
         3,
         Vec2(600, 320)},
        // Two of the flock stand over the top bar (above 0.84 of the height): only the one below
        // may be aimed at, and it reaches the two above it.
        {"over the top bar", {Vec2(500, 600), Vec2(520, 610), Vec2(500, 500)}, 3, Vec2(500, 500)},
        {"under the bottom bar", {Vec2(500, 50), Vec2(520, 60), Vec2(540, 70)}, 0, Vec2()},
        // Off the screen: not counted, not aimed at.
        {"off the screen", {Vec2(-20, 300), Vec2(-40, 300), Vec2(40, 300)}, 1, Vec2(40, 300)},
        // Exactly at the reach (160) is out of it.
        {"at the reach", {Vec2(300, 300), Vec2(460, 300)}, 1, Vec2(300, 300)},
    };
    for (const Case& c : cases) {
        Vec2 spot;
        EXPECT_EQ(platform::PropPlanner::bestBallSpot(c.birds, win, spot), c.count) << c.name;
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(spot.x, c.spot.x) << c.name;
            EXPECT_FLOAT_EQ(spot.y, c.spot.y) << c.name;
        }
    }
}

}  // namespace
