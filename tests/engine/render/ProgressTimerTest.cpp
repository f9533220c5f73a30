/*
 * Draws a white progress timer, 100 units on a side, over black and probes single pixels to see
 * which part is filled. A test shows the timer once, then changes its settings and draws a frame
 * before each group of probes. Because of its size, a percentage of a bar is also a distance in
 * units, and the probes stay a few units off the expected edge. The last test reads only the
 * percentage, as actions change it over time.
 */
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class ProgressTimerTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override {
        SetUpWith(GetParam());
        if (IsSkipped()) return;
        writePicture("bar.png", solidImage(100, 100, WHITE));
    }

    // A 100 x 100 timer with its lower-left corner at (100, 100).
    ProgressTimer* timer(ProgressTimer::Type type, float percent) {
        ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
        t->setType(type);
        t->setPercentage(percent);
        t->setAnchorPoint({0, 0});
        t->setPosition(100, 100);
        return t;
    }

    // Takes coordinates from the timer's lower-left corner. The wide tolerance accepts slightly
    // darkened white but is far from accepting black.
    bool lit(float x, float y) { return near(at(100 + x, 100 + y), WHITE, 40); }
};

TEST_P(ProgressTimerTest, BarFillsItsShareFromTheMidpoint) {
    ProgressTimer* bar = timer(ProgressTimer::Type::BAR, 30);
    // The midpoint at x = 0 pins the fill to the left edge, and the change rate lets only the
    // width vary. So 30 % covers x from 0 to 30 at full height, between the probes at 27 and 33.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    show(bar);
    EXPECT_TRUE(lit(2, 50));
    EXPECT_TRUE(lit(27, 5));
    EXPECT_TRUE(lit(27, 95));
    EXPECT_FALSE(lit(33, 50));
    EXPECT_FALSE(lit(90, 50));

    // Just short of full must still draw nearly the whole bar.
    bar->setPercentage(99.98f);
    drawFrame();
    EXPECT_TRUE(lit(97, 50));
    // From the bottom up.
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(60);
    drawFrame();
    EXPECT_TRUE(lit(50, 57));
    EXPECT_FALSE(lit(50, 63));
    EXPECT_TRUE(lit(3, 3));
    // From the middle outwards in both directions.
    bar->setMidpoint({0.5f, 0.5f});
    bar->setBarChangeRate({1, 0});
    // Half the width spread evenly around x = 50 runs from 25 to 75.
    bar->setPercentage(50);
    drawFrame();
    EXPECT_TRUE(lit(27, 50));
    EXPECT_TRUE(lit(73, 50));
    EXPECT_FALSE(lit(22, 50));
    EXPECT_FALSE(lit(78, 50));
    // At zero even the midpoint, where the fill starts, must stay dark.
    bar->setPercentage(0);
    drawFrame();
    EXPECT_FALSE(lit(50, 50));
}

// One setting and the quadrants expected to be lit by it, listed clockwise from twelve o'clock.
struct RadialCase {
    float percent;
    bool reverse;
    bool topRight, bottomRight, bottomLeft, topLeft;
};

TEST_P(ProgressTimerTest, RadialFillsClockwiseFromTwelve) {
    const RadialCase cases[] = {
        {25, false, true, false, false, false}, {50, false, true, true, false, false},
        {75, false, true, true, true, false},   {100, false, true, true, true, true},
        {25, true, false, false, false, true},  {0, false, false, false, false, false},
    };
    ProgressTimer* radial = timer(ProgressTimer::Type::RADIAL, 0);
    show(radial);
    for (const RadialCase& c : cases) {
        radial->setPercentage(c.percent);
        // Reversed, the fill runs counter-clockwise, so 25 % lights the top-left quadrant in place
        // of the top-right one.
        radial->setReverseDirection(c.reverse);
        drawFrame();
        SCOPED_TRACE(testing::Message() << c.percent << "% reverse " << c.reverse);
        EXPECT_EQ(lit(80, 70), c.topRight);
        EXPECT_EQ(lit(70, 20), c.bottomRight);
        EXPECT_EQ(lit(20, 30), c.bottomLeft);
        EXPECT_EQ(lit(30, 80), c.topLeft);
    }
    // 12.5 %: the first half of the top-right quadrant, up to the corner's diagonal.
    radial->setReverseDirection(false);
    radial->setPercentage(12.5f);
    drawFrame();
    // 12.5 % is 45 degrees. Seen from the centre, this point lies about 14 degrees past twelve and
    // the next one about 76.
    EXPECT_TRUE(lit(60, 90));
    EXPECT_FALSE(lit(90, 60));
}

TEST_P(ProgressTimerTest, ActionsRunThePercentage) {
    ProgressTimer* shade = timer(ProgressTimer::Type::RADIAL, 0);
    show(shade);
    shade->runAction(ProgressFromTo::create(1.0f, 100, 0));
    stepSeconds(0.5);
    EXPECT_NEAR(shade->getPercentage(), 50.0f, 0.01f);
    // Runs past the action's end at 1 s; the value must stop at exactly 0 and not overshoot.
    stepSeconds(0.6);
    EXPECT_EQ(shade->getPercentage(), 0.0f);
    shade->setPercentage(20);
    // Takes its start from the current 20, so halfway to 60 is 40.
    shade->runAction(ProgressTo::create(0.2f, 60));
    stepSeconds(0.1);
    EXPECT_NEAR(shade->getPercentage(), 40.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Targets, ProgressTimerTest, ::testing::Values(Target::OpenGL, Target::Software, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
