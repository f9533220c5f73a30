/*
 * Exercises birds on the field: how they move on each tick, when they may be removed, how nets
 * wear them down and catch them, and how long ice and fire last. Most tests place a bird with
 * addBird, drive it with move, catchByNet or stepSeconds, and read its state back; the chance,
 * heading and treasure formulas are called directly. Outcomes also depend on shared state: the
 * gold in GameData scales the catch chance, the engine clock measures the pause between hits, and
 * tests that count on random draws seed std::rand first.
 */
#include "field/AnimalItem.h"

#include "tests/field/FieldFixture.h"

#include "ccgamelibs/QMTools.h"
#include "engine/base/Clock.h"
#include "progression/GameData.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cmath>
#include <cstdlib>

namespace {

class AnimalItemTest : public FieldTest {};

// The clock takes microseconds, so 500 ms becomes 500000. The net tests use it to set the pause
// between two hits.
void advanceClockMs(int64_t ms) { engine::Clock::getInstance()->advanceMicros(ms * 1000); }

// Angles run counterclockwise from the x axis, so 90 is up. The node's rotation is 90 minus the
// angle and is not wrapped: 225 gives -135.
TEST_F(AnimalItemTest, StraightModesMoveOneStepPerTickAndTurnTheNode) {
    struct Case {
        MOVE_WAY way;
        float angle;
        float dx, dy;
    };
    const Case cases[] = {
        {MOVE_WAY_AXIS, 0, 4, 0},
        {MOVE_WAY_AXIS, 90, 0, 4},
        {MOVE_WAY_AXIS, 180, -4, 0},
        {MOVE_WAY_AXIS, 270, 0, -4},
        {MOVE_WAY_ANGLE, 30, 4 * std::cos(0.5235988f), 4 * std::sin(0.5235988f)},
        {MOVE_WAY_ANGLE, 225, -2.828427f, -2.828427f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << c.way << " angle " << c.angle);
        AnimalItem* bird = addBird(0, 100, 200, c.way, c.angle, 4);
        bird->move();
        EXPECT_NEAR(bird->getPositionX(), 100 + c.dx, 1e-4);
        EXPECT_NEAR(bird->getPositionY(), 200 + c.dy, 1e-4);
        EXPECT_FLOAT_EQ(bird->getRotation(), 90 - c.angle);
        bird->removeFromParent();
    }
}

TEST_F(AnimalItemTest, FrozenBirdStandsStillAndKeepsItsRotation) {
    AnimalItem* bird = addBird(1, 300, 300, MOVE_WAY_ANGLE, 45, 5);
    bird->iceAttack();
    // A value that move would not set itself: for a heading of 45 it turns the node to 90 - 45 =
    // 45, so 12 survives only if the turn is left out as well as the step.
    bird->setRotation(12);
    bird->move();
    EXPECT_EQ(bird->getPosition(), engine::Vec2(300, 300));
    EXPECT_EQ(bird->getRotation(), 12);
    // A burning bird keeps flying.
    AnimalItem* burning = addBird(1, 300, 300, MOVE_WAY_AXIS, 0, 5);
    burning->fireAttack();
    burning->move();
    EXPECT_EQ(burning->getPositionX(), 305);
}

// Each range gives a start speed, an end speed and a duration. A tick advances the ramp's clock by
// 0.05, so the second sample lies halfway through the first range: 20 + (30 - 20) * 0.05 / 0.1 =
// 25.
TEST_F(AnimalItemTest, SpeedRampSamplesEachSegmentAndKeepsTheLastSpeed) {
    AnimalItem* bird = addBird(0, 0, 0, MOVE_WAY_AXIS, 0, 99);
    const _birdSpeedRange ranges[] = {{20, 30, 0.1f}, {10, 10, 0.05f}};
    bird->runSpeedActions(2, ranges);
    float speeds[4];
    for (float& s : speeds) {
        bird->move();
        s = bird->getSpeed();
    }
    // Clock values 0 and 0.05 of the first segment, then 0 of the second; then it stays.
    EXPECT_FLOAT_EQ(speeds[0], 20);
    EXPECT_FLOAT_EQ(speeds[1], 25);
    EXPECT_FLOAT_EQ(speeds[2], 10);
    EXPECT_FLOAT_EQ(speeds[3], 10);
    // 20 + 25 + 10 + 10: a tick takes its new speed before it steps, so the initial 99 never moves
    // the bird.
    EXPECT_FLOAT_EQ(bird->getPositionX(), 65);
}

TEST_F(AnimalItemTest, HeadingOfAStepCoversEveryQuadrant) {
    struct Case {
        float dx, dy, heading;
    };
    // Results lie from 0 up to 360, so (1, -1) is 315 and not -45. A step of no length has no
    // direction and is given 180.
    const Case cases[] = {{1, 0, 0},  {-1, 0, 180}, {0, 1, 90},    {0, -1, 270}, {0, 0, 180},
                          {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {2, 1, 26.565051f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AnimalItem::headingOfStep(c.dx, c.dy), c.heading, 1e-4) << c.dx << "," << c.dy;
    }
}

TEST_F(AnimalItemTest, BezierBirdFollowsTheCurveAndIsRemovableWhenItsParameterPassesOne) {
    AnimalItem* bird = addBird(0, 500, 500, MOVE_WAY_BEZIER, 0, 30);
    // A curve straight down the middle of the screen: length 300 by the control polygon.
    bird->setBirdBezierArgs({{500, 500}, {500, 400}, {500, 300}, {500, 200}});
    // Three legs of 100 between the four control points.
    EXPECT_FLOAT_EQ(bird->getPathLength(), 300);
    for (int tick = 1; tick <= 10; ++tick) {
        bird->move();
        EXPECT_FALSE(bird->isCanRemove()) << "tick " << tick;
        // Evenly spaced control points on a line make the curve linear, y = 500 - 300t. A speed of
        // 30 over a length of 300 adds 0.1 to t on each tick, so each tick drops the bird by 30.
        EXPECT_NEAR(bird->getPositionY(), 500 - 30.0f * tick, 1e-3);
        EXPECT_FLOAT_EQ(bird->getAngle(), 270);
    }
    bird->move();  // t = 1.1: still on screen, but finished
    EXPECT_TRUE(bird->isCanRemove());
    // Above the bottom of the screen, so it was the parameter and not the position that made the
    // bird removable.
    EXPECT_GT(bird->getPositionY(), 0);
}

// In axis mode a bird counts as outside only when it is past the limit along the axis it flies on
// and also heading away, so one that starts beyond the edge can still fly in.
TEST_F(AnimalItemTest, AxisBirdIsOutsideOnlyWhenBeyondTheRadiusAndLeaving) {
    const float cx = 568, cy = 320, r = 852;
    struct Case {
        float x, y, angle;
        bool outside;
    };
    const Case cases[] = {
        {cx - r - 100, cy, 0, false},   // beyond, flying toward the centre
        {cx - r - 100, cy, 180, true},  // beyond, flying away
        {cx + r + 100, cy, 180, false},
        {cx + r + 100, cy, 0, true},
        {cx, cy - r - 100, 90, false},
        {cx, cy - r - 100, 270, true},
        {cx, cy + r + 100, 270, false},
        {cx, cy + r + 100, 90, true},
        {cx - r - 0.5f, cy, 180, false},  // leaving but within radius + 1
        // Only the moving axis counts: far off in y, but x inside.
        {cx, cy + 5000, 0, false},
    };
    for (const Case& c : cases) {
        AnimalItem* bird = addBird(2, c.x, c.y, MOVE_WAY_AXIS, c.angle, 5);
        EXPECT_EQ(bird->isOutofScene(cx, cy, r), c.outside) << c.x << "," << c.y << " heading " << c.angle;
        bird->removeFromParent();
    }
    // Every other mode: plain distance from the centre against radius + 1.
    AnimalItem* bird = addBird(2, cx + r + 1, cy, MOVE_WAY_ANGLE, 0, 5);
    // The distance is exactly 853, the radius plus 1, and the limit itself still counts as inside;
    // half a unit more is outside.
    EXPECT_FALSE(bird->isOutofScene(cx, cy, r));
    bird->initMoveArgs(MOVE_WAY_WANDER, cx + r + 1.5f, cy, 5);
    EXPECT_TRUE(bird->isOutofScene(cx, cy, r));
}

TEST_F(AnimalItemTest, WanderingDriftsInThreeDegreeStepsAndTheCounterStaysWithinNine) {
    // A fixed seed makes the 5000 ticks repeat the same walk on each run.
    std::srand(7);
    AnimalItem* bird = addBird(3, 568, 320, MOVE_WAY_WANDER, 90, 4);
    float previous = bird->getAngle();
    bool drifted = false;
    for (int tick = 0; tick < 5000; ++tick) {
        bird->move();
        ASSERT_GE(bird->getWanderCounter(), -9);
        ASSERT_LE(bird->getWanderCounter(), 9);
        float step = std::fabs(bird->getAngle() - previous);
        // A tick either keeps the heading or turns it by 3 degrees; the tolerance covers float
        // error in the running sum.
        ASSERT_TRUE(step == 0.0f || std::fabs(step - 3.0f) < 1e-3f) << step;
        drifted = drifted || step != 0.0f;
        previous = bird->getAngle();
    }
    // Without this, a bird that never turned would pass all the checks in the loop.
    EXPECT_TRUE(drifted);
    // Told to fly straight, it keeps its heading.
    bird->letAnimalStraightMove();
    float heading = bird->getAngle();
    for (int tick = 0; tick < 50; ++tick) bird->move();
    EXPECT_EQ(bird->getAngle(), heading);
}

TEST_F(AnimalItemTest, CatchChanceFollowsPowerHardnessEffectsAndGold) {
    struct Case {
        float power, hardness;
        bool weakened;
        unsigned gold;
        double chance;
    };
    // The values follow 0.3 * power / hardness, times 1.5 when weakened, times a factor for gold:
    // 1 up to 10000, then 0.9, 0.7 above 50000, 0.5 above 200000 and 0.4 above 500000. Each limit
    // belongs to the lower band. The last row is 0.3 * 17.25 / 100 * 1.5 * 0.7 = 0.0543375. The
    // result is not capped at 1, as 1.44 shows.
    const Case cases[] = {
        {3.2f, 1, false, 10000, 0.96},  {3.2f, 1, false, 0, 0.96},        {3.2f, 1, false, 10001, 0.864},
        {3.2f, 1, false, 50000, 0.864}, {3.2f, 1, false, 50001, 0.672},   {3.2f, 1, false, 200000, 0.672},
        {3.2f, 1, false, 200001, 0.48}, {3.2f, 1, false, 500000, 0.48},   {3.2f, 1, false, 500001, 0.384},
        {3.2f, 1, true, 10000, 1.44},   {17.25f, 100, false, 0, 0.05175}, {17.25f, 100, true, 60000, 0.0543375},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AnimalItem::catchChance(c.power, c.hardness, c.weakened, c.gold), c.chance, 1e-6)
            << c.power << " on " << c.hardness << " gold " << c.gold;
    }
}

TEST_F(AnimalItemTest, QuickHitsSoftenTheBirdAndAPauseRestoresIt) {
    // At full hardness each net has a chance of 0.3 * 0.8 / 100 * 0.4 = 0.00096.
    GameData::shareData()->gold = 100000000;  // chance x0.4: a kind-9 bird stays free under these nets
    AnimalItem* bird = addBird(9, 400, 300, MOVE_WAY_AXIS, 0, 2);
    const float power = 0.8f;
    bird->catchByNet(power);
    EXPECT_FLOAT_EQ(bird->getHardness(), 100);  // first hit: the full value
    struct Step {
        // Time since the previous hit, not since the first.
        int64_t afterMs;
        double factor;  // on the hardness before the hit
    };
    // A stronger net softens more: power 10 would take off a tenth, and 0.8 leaves a factor of
    // about 0.9916.
    const double soften = std::pow(0.9, power / 10.0);
    // The first two hits bring 100 to about 99.16 and then 98.33. After 1200 ms the hit still
    // softens but 1.1 is won back, which gives 107.25 and is cut to 100. A factor of 0 marks a
    // pause long enough to restore the full value.
    const Step steps[] = {{500, soften}, {400, soften}, {1200, soften * 1.1}, {1600, soften * 1.21}, {2001, 0}};
    double expected = 100;
    for (const Step& s : steps) {
        advanceClockMs(s.afterMs);
        bird->catchByNet(power);
        expected = s.factor == 0 ? 100 : std::min(100.0, expected * s.factor);
        EXPECT_NEAR(bird->getHardness(), expected, 1e-3) << "after " << s.afterMs << " ms";
        ASSERT_FALSE(bird->isAnimalDead());
    }
    // Two bonus nets (power 3.2) on a kind-0 bird 0.5 s apart: full value, then softened.
    AnimalItem* sparrow = addBird(0, 400, 300, MOVE_WAY_AXIS, 0, 2);
    GameData::shareData()->gold = 5000;
    sparrow->catchByNet(3.2f);
    EXPECT_FLOAT_EQ(sparrow->getHardness(), 1);
    advanceClockMs(500);
    sparrow->catchByNet(3.2f);
    // At this gold the first net already catches with a chance of 0.96, so only the hardness is
    // checked here and not whether the bird is still free.
    EXPECT_NEAR(sparrow->getHardness(), std::pow(0.9, 0.32), 1e-6);
    // Never above the kind's value: two hits 1.6 s apart on a kind-0 bird.
    AnimalItem* small = addBird(0, 400, 300, MOVE_WAY_AXIS, 0, 2);
    GameData::shareData()->gold = 100000000;
    small->catchByNet(0.1f);
    advanceClockMs(1600);
    small->catchByNet(0.1f);
    // Uncapped, this would be 0.9 ^ 0.01 * 1.21, about 1.209.
    EXPECT_FLOAT_EQ(small->getHardness(), 1);
}

TEST_F(AnimalItemTest, CatchesAreDrawnOncePerNetAtTheComputedChance) {
    std::srand(11);
    int caught = 0;
    const int trials = 3000;
    // A new bird for each net, so no hit is affected by the softening of an earlier one.
    for (int i = 0; i < trials; ++i) {
        AnimalItem* bird = addBird(5, 400, 300, MOVE_WAY_AXIS, 0, 2);  // value 10
        bird->catchByNet(10.0f);                                       // chance 0.3
        caught += bird->isAnimalDead() ? 1 : 0;
        bird->removeFromParent();
    }
    // Chance alone spreads the share by about 0.008 over 3000 trials, well within 0.03. Two draws
    // per net would give 0.51.
    EXPECT_NEAR(static_cast<double>(caught) / trials, 0.3, 0.03);
    // A certain catch: kind 0 with power 4 has chance 1.2.
    AnimalItem* bird = addBird(0, 400, 300, MOVE_WAY_AXIS, 0, 2);
    bird->catchByNet(4.0f);
    EXPECT_TRUE(bird->isAnimalDead());
}

TEST_F(AnimalItemTest, TreasureDropsByNetPower) {
    struct Case {
        float power;
        int count, worth;
    };
    // Up to power 4 the number of pieces grows by five per unit of power; beyond that it stays at
    // 20 and each piece is worth more. Powers such as 3.8 fall on a whole count, where a rounding
    // error would lose a piece.
    const Case cases[] = {{3.2f, 16, 1}, {17.25f, 20, 4}, {0.1f, 0, 0}, {0.2f, 1, 1},
                          {3.8f, 19, 1}, {4.0f, 20, 1},   {8.0f, 20, 2}};
    for (const Case& c : cases) {
        AnimalItem::TreasureDrops drops = AnimalItem::treasureDrops(c.power);
        EXPECT_EQ(drops.count, c.count) << c.power;
        EXPECT_EQ(drops.worth, c.worth) << c.power;
    }
}

// The argument of catchAction is true for no reward. The bird is dead at once, but it becomes
// removable, and is counted, only when the animation ends between 1.1 and 1.3 seconds later.
TEST_F(AnimalItemTest, CaughtBirdFinishesAfterItsAnimationAndCountsItselfUnlessNoReward) {
    GameData* data = GameData::shareData();
    AnimalItem* rewarded = addBird(4, 400, 300, MOVE_WAY_AXIS, 0, 2);
    AnimalItem* silent = addBird(4, 500, 300, MOVE_WAY_AXIS, 0, 2);
    rewarded->catchAction(false);
    silent->catchAction(true);
    EXPECT_TRUE(rewarded->isAnimalDead());
    stepSeconds(1.1);
    EXPECT_FALSE(rewarded->isCanRemove());
    EXPECT_EQ(data->caughtTotal, 0);
    stepSeconds(0.2);
    EXPECT_TRUE(rewarded->isCanRemove());
    EXPECT_TRUE(silent->isCanRemove());
    // Both birds have finished, so a total of 1 means that the silent one was left out.
    EXPECT_EQ(data->caughtTotal, 1);
    EXPECT_EQ(data->caughtByKind[4], 1);
}

TEST_F(AnimalItemTest, IceAndFireLastFifteenSecondsFromTheLastAttack) {
    AnimalItem* bird = addBird(6, 400, 300, MOVE_WAY_AXIS, 0, 2);
    // Counts the child nodes with a tag, so that a second emitter added by a repeated attack would
    // show as 2.
    auto emitters = [bird](int tag) {
        int n = 0;
        for (engine::Node* child : bird->getChildren()) n += child->getTag() == tag ? 1 : 0;
        return n;
    };
    bird->iceAttack();
    bird->fireAttack();
    EXPECT_EQ(emitters(AnimalItem::ICE_EMITTER_TAG), 1);
    EXPECT_EQ(emitters(AnimalItem::FIRE_EMITTER_TAG), 1);
    stepSeconds(5);
    bird->fireAttack();  // restarts the burning only, with the flames it has
    EXPECT_EQ(emitters(AnimalItem::FIRE_EMITTER_TAG), 1);
    stepSeconds(10.5);
    // 15.5 seconds in, the ice from second 0 has run out, while the fire renewed at second 5 lasts
    // until second 20. The checks at 19.5 and 20.6 close in on that end.
    EXPECT_FALSE(bird->isFrozen);
    EXPECT_EQ(emitters(AnimalItem::ICE_EMITTER_TAG), 0);
    EXPECT_TRUE(bird->isBurning);
    stepSeconds(4);
    EXPECT_TRUE(bird->isBurning);
    stepSeconds(1.1);
    EXPECT_FALSE(bird->isBurning);
    EXPECT_EQ(emitters(AnimalItem::FIRE_EMITTER_TAG), 0);
}

TEST_F(AnimalItemTest, CatchCountsFromADamagedRecordStopAtTheTop) {
    GameData* data = GameData::shareData();
    data->caughtTotal = INT32_MAX;
    data->caughtByKind[4] = INT32_MAX;
    addBird(4, 400, 300, MOVE_WAY_AXIS, 0, 2)->catchAction(false);
    // Long enough for the catch animation to end, which is when the counters would be raised. One
    // more on INT32_MAX would overflow a signed int, so both have to stay where they are.
    stepSeconds(1.5);
    EXPECT_EQ(data->caughtTotal, INT32_MAX);
    EXPECT_EQ(data->caughtByKind[4], INT32_MAX);
}

}  // namespace
