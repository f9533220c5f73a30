/*
 * Drives the field's tick by hand and checks the bookkeeping around it: the box test, when birds
 * leave, how the count limits spawning, and how a formation show starts and ends. Tests set
 * counters such as birdCount and tickCount directly to reach a state that would take thousands of
 * ticks, then call gameLoop and read the same fields back. Where a timer or action matters,
 * stepSeconds runs the frames; the tick stays still meanwhile, except in the test that schedules
 * it again.
 */
#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"

#include "tests/field/FieldFixture.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FieldTickTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        field = runQuietField();
    }

    AnimalItem* putBird(int kind, float x, float y, MOVE_WAY way, float angle, float speed) {
        return FieldTest::putBird(field, kind, x, y, way, angle, speed);
    }

    // Looks at the tick's list and not at the parent, since a bird waiting out its delay has the
    // field as parent but is not on the list. The pointer is only compared, so a removed bird may
    // be passed.
    [[nodiscard]] bool onField(AnimalItem* bird) const {
        return std::find(field->birds.begin(), field->birds.end(), bird) != field->birds.end();
    }

    GameMainLayer* field = nullptr;
};

TEST_F(FieldTickTest, BoxTestEdges) {
    using engine::Size;
    using engine::Vec2;
    struct Case {
        const char* what = nullptr;
        Vec2 p1;
        Size s1;
        Vec2 p2;
        Size s2;
        // k1 scales box 1 and k2 scales box 2, before the sizes are truncated.
        float k1 = 0, k2 = 0;
        bool collide = false;
    };
    // Box 1 is centred; box 2 reaches from p2 down by its whole height.
    const Case cases[] = {
        {"same place", {100, 100}, {20, 20}, {100, 110}, {20, 20}, 1, 1, true},
        {"touching on the right", {100, 100}, {20, 20}, {120, 110}, {20, 20}, 1, 1, false},
        {"one unit of overlap", {100, 100}, {20, 20}, {119, 110}, {20, 20}, 1, 1, true},
        {"touching from below", {100, 100}, {20, 20}, {100, 90}, {20, 20}, 1, 1, false},
        {"touching from above", {100, 100}, {20, 20}, {100, 130}, {20, 20}, 1, 1, false},
        {"just inside from above", {100, 100}, {20, 20}, {100, 129}, {20, 20}, 1, 1, true},
        // Only above the bird's position: its box hangs below, so no hit.
        {"net above the bird only", {100, 120}, {20, 20}, {100, 109}, {20, 40}, 1, 1, false},
        {"net below the bird's position", {100, 95}, {20, 20}, {100, 109}, {20, 40}, 1, 1, true},
        // Scaled sizes are truncated: 20 x 0.45 = 9 high, hanging from y = 100 to 91.
        {"shot box scaled", {100, 85}, {20, 12}, {100, 100}, {20, 20}, 1, 0.45f, false},
        {"shot box scaled, reaching", {100, 86}, {20, 12}, {100, 100}, {20, 20}, 1, 0.45f, true},
        // Odd widths halve toward zero: 21 wide centred at 100 spans 90..111.
        {"odd width", {100, 100}, {21, 20}, {120, 110}, {20, 20}, 1, 1, true},
        {"odd width, touching", {100, 100}, {21, 20}, {121, 110}, {20, 20}, 1, 1, false},
        {"odd width, left side touching", {100, 100}, {21, 20}, {80, 110}, {20, 20}, 1, 1, false},
    };
    // Edges that only touch do not collide. In the scaled pair box 2 spans 91 to 100: a box 12
    // high centred at 85 ends at 91 and misses, while at 86 it ends at 92 and hits.
    for (const Case& c : cases) {
        EXPECT_EQ(GameMainLayer::checkCollision(c.p1, c.s1, c.p2, c.s2, c.k1, c.k2), c.collide) << c.what;
    }
}

TEST_F(FieldTickTest, BirdBornOutsideCountsAsGoneOnlyAfterEntering) {
    const float r = field->escapeRadius;
    // Born beyond the left edge of the circle, flying away: never entered, so it stays.
    AnimalItem* away = putBird(0, 568 - r - 50, 320, MOVE_WAY_ANGLE, 180, 5);
    // Born outside and flying in: enters, crosses, and is removed once out on the other side.
    AnimalItem* crossing = putBird(0, 568 - r - 10, 320, MOVE_WAY_AXIS, 0, 40);
    field->retain();
    // The field lets go of a bird it removes; these references keep position and parent readable
    // afterwards.
    away->retain();
    crossing->retain();
    field->gameLoop(0.05f);
    EXPECT_TRUE(onField(away));
    EXPECT_TRUE(onField(crossing));
    EXPECT_EQ(away->hasEntered, 0);
    EXPECT_EQ(crossing->hasEntered, 1);
    int ticks = 0;
    // The way across is about 2r, or 2r / 40 ticks. The cap of 200 turns a bird that does not
    // leave into a failure instead of an endless loop.
    while (onField(crossing) && ticks < 200) {
        field->gameLoop(0.05f);
        ++ticks;
    }
    EXPECT_FALSE(onField(crossing));
    EXPECT_GT(crossing->getPositionX(), 568 + r);
    EXPECT_EQ(crossing->getParent(), nullptr);
    EXPECT_TRUE(onField(away));
    // 45 from the quiet field, plus the two birds put here, less the one that left. The count has
    // not fallen below 45, so no spawn blurs the sum.
    EXPECT_EQ(field->birdCount, 46);
    // In a formation show the field removes it although it never entered.
    field->formationMode = true;
    field->formationWaves = 2;  // the next empty list ends the show
    field->gameLoop(0.05f);
    EXPECT_FALSE(onField(away));
    // With two waves already counted, the emptied list ends the show. A lower formationWaves would
    // have launched new birds in this tick and raised the count.
    EXPECT_EQ(field->birdCount, 45);
    away->release();
    crossing->release();
    field->release();
}

TEST_F(FieldTickTest, FinishedBirdIsRemovedOnTheNextTick) {
    AnimalItem* bird = putBird(3, 568, 320, MOVE_WAY_ANGLE, 0, 1);
    bird->catchAction(true);
    // Lets the catch animation finish. No tick runs meanwhile, so the finished bird is still on
    // the list when gameLoop is called below.
    stepSeconds(1.25);
    EXPECT_TRUE(bird->isCanRemove());
    bird->retain();
    field->gameLoop(0.05f);
    EXPECT_FALSE(onField(bird));
    EXPECT_EQ(field->birdCount, 45);
    bird->release();
}

TEST_F(FieldTickTest, SpawnLimitsFollowTheCount) {
    struct Case {
        int count;
        int minSpawns, maxSpawns;  // over 200 ticks
    };
    // The rows sit on both sides of each limit. From 45 up nothing spawns, from 25 to 44 about
    // every second tick does (100 of 200, give or take 30), and below 25 each tick does.
    const Case cases[] = {{45, 0, 0}, {60, 0, 0}, {44, 70, 130}, {25, 70, 130}, {24, 200, 200}, {0, 200, 200}};
    for (const Case& c : cases) {
        int spawns = 0;
        for (int tick = 0; tick < 200; ++tick) {
            clearBirds(field);
            // Set again for each tick, after clearBirds has zeroed it; otherwise earlier spawns
            // would shift the count out of the row being tested.
            field->birdCount = c.count;
            field->gameLoop(0.05f);
            // Counts ticks that spawned, not birds, so a tick that adds several still counts as 1
            // and 200 is the most possible.
            spawns += field->birdCount > c.count ? 1 : 0;
        }
        EXPECT_GE(spawns, c.minSpawns) << "count " << c.count;
        EXPECT_LE(spawns, c.maxSpawns) << "count " << c.count;
    }
}

TEST_F(FieldTickTest, DelayedBirdCountsAtOnceAndJoinsLater) {
    field->birdCount = 0;
    AnimalItem* late = AnimalItem::create(1, 0.0f);
    late->initMoveArgs(MOVE_WAY_AXIS, 100, 100, 5);
    field->addAnimal(late, 0.5f);
    // Counting a waiting bird at once makes it weigh on the spawn limit before it joins the list.
    EXPECT_EQ(field->birdCount, 1);
    EXPECT_EQ(late->getParent(), field);
    EXPECT_FALSE(onField(late));
    stepSeconds(0.4);
    EXPECT_FALSE(onField(late));
    EXPECT_EQ(late->getPositionX(), 100) << "not moved while waiting";
    stepSeconds(0.2);
    EXPECT_TRUE(onField(late));
}

TEST_F(FieldTickTest, FormationShowStartsAt8000TicksRunsTwoWavesAndEnds) {
    AnimalItem* old = putBird(2, 568, 320, MOVE_WAY_WANDER, 0, 3);
    field->birdCount = 1;
    // The tick compares the counter before raising it: this call takes 7999 to 8000 without a
    // show, and the next one finds 8000 and starts it.
    field->tickCount = 7999;
    field->gameLoop(0.05f);
    EXPECT_FALSE(field->formationMode);
    EXPECT_EQ(field->tickCount, 8000);

    field->gameLoop(0.05f);
    EXPECT_TRUE(field->formationMode);
    EXPECT_EQ(field->tickCount, 8001);
    EXPECT_EQ(field->formationWaves, 0) << "birds still on screen: no wave yet";
    EXPECT_FLOAT_EQ(old->getSpeed(), 10) << "old birds hurry away";
    // The bird was put down as a wanderer, so an unchanged angle after another tick shows that the
    // show has stopped its wandering.
    float heading = old->getAngle();
    field->gameLoop(0.05f);
    EXPECT_EQ(old->getAngle(), heading) << "and fly straight";

    // While the show runs the clock does not start another one, and nothing random spawns.
    int waveBirds = 0;
    for (int wave = 1; wave <= 2; ++wave) {
        // A wave starts when the tick finds the list empty, so clearing the birds stands in for
        // the previous group having flown off.
        clearBirds(field);
        field->gameLoop(0.05f);
        EXPECT_EQ(field->formationWaves, wave);
        EXPECT_FALSE(field->birds.empty());
        waveBirds = static_cast<int>(field->birds.size());
        // clearBirds left the count at 0, where ordinary spawning would add birds. Count and list
        // agreeing shows that the wave alone was added and that none of it is waiting.
        EXPECT_EQ(field->birdCount, waveBirds);
        for (AnimalItem* bird : field->birds) {
            EXPECT_EQ(bird->getMoveWay(), MOVE_WAY_AXIS);
            EXPECT_FLOAT_EQ(bird->getSpeed(), 5);
        }
        // A second tick with birds on screen starts no wave.
        field->gameLoop(0.05f);
        EXPECT_EQ(field->formationWaves, wave);
        EXPECT_EQ(static_cast<int>(field->birds.size()), waveBirds);
    }
    // The third empty list ends the show; ordinary spawning resumes on the next tick.
    clearBirds(field);
    field->gameLoop(0.05f);
    EXPECT_FALSE(field->formationMode);
    EXPECT_EQ(field->tickCount, 0);
    EXPECT_TRUE(field->birds.empty());
    field->gameLoop(0.05f);
    // Tests the count and not the list, because a new bird may still be waiting out a delay.
    EXPECT_GT(field->birdCount, 0);
    EXPECT_EQ(field->tickCount, 1);
}

TEST_F(FieldTickTest, EveryFormationCrossesTheScreenAndLeavesTheField) {
    // Both waves of many shows, run to the end: every bird that enters also leaves, none is
    // left hanging outside.
    for (int show = 0; show < 6; ++show) {
        // Skips the long wait. The list is empty as well, so the show can begin its first wave
        // without old birds to wait for.
        field->tickCount = 8000;
        field->birdCount = 0;
        field->gameLoop(0.05f);
        ASSERT_TRUE(field->formationMode);
        int ticks = 0;
        while (field->formationMode && ticks < 5000) {
            field->gameLoop(0.05f);
            ++ticks;
        }
        EXPECT_FALSE(field->formationMode) << "show " << show << " never ended";
        // Two waves and the empty list that ended the show each raise the counter. Reaching 3
        // again in later shows means that it starts from 0 each time.
        EXPECT_EQ(field->formationWaves, 3);
        clearBirds(field);
    }
}

TEST_F(FieldTickTest, TheTickRunsEveryTwentiethOfASecondWhileTheFieldRuns) {
    // runQuietField took the tick off the schedule, so it is put back here: 1.0 s at 0.05 s gives
    // 20 ticks.
    field->schedule(&GameMainLayer::gameLoop, 0.05f);
    field->tickCount = 0;
    stepSeconds(1.0);
    EXPECT_EQ(field->tickCount, 20);
    // The field is still read after the swap, so the test relies on the shared scene staying alive
    // off the screen until TearDown releases it.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    stepSeconds(1.0);
    EXPECT_EQ(field->tickCount, 20) << "not while the field is off the screen";
}

TEST_F(FieldTickTest, BottomBarSlidesOutOnceAndBack) {
    GameScene* scene = GameScene::shareScene();
    engine::Sprite* bar = field->bottomBarPicture;
    EXPECT_EQ(bar->getPosition(), engine::Vec2(568, 0));
    scene->hindBar();
    // The second call must change nothing; a slide that added up would end at -320 instead of
    // -160.
    scene->hindBar();
    EXPECT_FALSE(scene->isBarsShown());
    stepSeconds(0.6);
    EXPECT_NEAR(bar->getPositionY(), -160, 1e-3);
    scene->showBar();
    stepSeconds(0.6);
    EXPECT_NEAR(bar->getPositionY(), 0, 1e-3);
    EXPECT_TRUE(scene->isBarsShown());
}

}  // namespace
