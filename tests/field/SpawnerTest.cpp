/*
 * Checks what birthAnimal() puts on the field: kinds by map, movement patterns, treasure timing,
 * curve order and flocks. Randomness comes from std::rand, so tests seed it with std::srand and
 * then either take statistics over thousands of spawns or search them for a wanted case. The field
 * is emptied before each spawn, so earlier birds do not affect the result. The last test runs
 * gameLoop() instead and compares whole traces of the flight.
 */
#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"

#include "tests/field/FieldFixture.h"

#include "engine/base/Clock.h"
#include "progression/GameData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>

namespace {

class SpawnerTest : public FieldTest {
protected:
    // The field starts its own birds, so it is cleared once more before a test looks at it.
    void SetUp() override {
        FieldTest::SetUp();
        field = runField();
        clearBirds(field);
    }

    // A tally over many spawns. Value initialisation matters, since the arrays are only ever
    // incremented.
    struct Census {
        std::array<int, BIRD_KIND_COUNT> kinds{};
        std::array<std::array<int, 4>, BIRD_KIND_COUNT> ways{};  // spawns by kind and mode
        int spawns = 0;
    };

    // `spawns` calls of birthAnimal on an empty field, counting the first bird of each.
    Census census(int spawns, unsigned seed) {
        // Seeding here makes a census repeatable: the same seed and field state give the same
        // tally. A call that yields no bird is skipped and not counted, which is why KindsByMap
        // also checks that spawns reaches the full 3000.
        std::srand(seed);
        Census c;
        for (int i = 0; i < spawns; ++i) {
            clearBirds(field);
            field->birthAnimal();
            AnimalItem* first = firstBorn();
            if (!first) continue;
            c.kinds[static_cast<size_t>(first->kind)] += 1;
            c.ways[static_cast<size_t>(first->kind)][static_cast<size_t>(first->getMoveWay())] += 1;
            c.spawns += 1;
        }
        clearBirds(field);
        return c;
    }

    // Searches the scene children and not field->birds, because members of a flock that still wait
    // are children but not yet in that list.
    [[nodiscard]] AnimalItem* firstBorn() const {
        for (engine::Node* child : field->getChildren()) {
            if (auto* bird = dynamic_cast<AnimalItem*>(child)) return bird;
        }
        return nullptr;
    }

    GameMainLayer* field = nullptr;
};

TEST_F(SpawnerTest, KindsByMap) {
    struct Case {
        int map;
        std::set<int> never;
    };
    const Case cases[] = {{0, {12, 13, 14, 15, 16, 17, 18}}, {1, {16, 17, 18}}, {2, {12, 13, 14, 15}}};
    for (const Case& c : cases) {
        GameData::shareData()->currentMap = c.map;
        // The local variable hides the method of the same name, hence the explicit this.
        Census census = this->census(3000, 100 + static_cast<unsigned>(c.map));
        EXPECT_EQ(census.spawns, 3000);
        // With 3000 spawns a permitted kind is expected to turn up at least once; the fixed seeds
        // keep that outcome stable.
        for (int kind = 0; kind < 19; ++kind) {
            if (c.never.count(kind)) {
                EXPECT_EQ(census.kinds[static_cast<size_t>(kind)], 0) << "map " << c.map << " kind " << kind;
            } else {
                EXPECT_GT(census.kinds[static_cast<size_t>(kind)], 0) << "map " << c.map << " kind " << kind;
            }
        }
    }
}

TEST_F(SpawnerTest, BigBirdsNeverWanderAndSmallOnesMostlyCurve) {
    Census c = census(6000, 5);
    for (int kind : {9, 10, 11, 19}) EXPECT_EQ(c.ways[static_cast<size_t>(kind)][MOVE_WAY_WANDER], 0) << kind;
    int small = 0, curved = 0;
    // Kinds 0 to 2 are pooled so that the share of curved flights rests on a larger sample: 0.7,
    // give or take 0.03.
    for (int kind = 0; kind <= 2; ++kind) {
        for (int way = 0; way < 4; ++way) small += c.ways[static_cast<size_t>(kind)][static_cast<size_t>(way)];
        curved += c.ways[static_cast<size_t>(kind)][MOVE_WAY_BEZIER];
    }
    EXPECT_NEAR(static_cast<double>(curved) / small, 0.7, 0.03);
    // Every other kind of map 0 takes each of the four patterns.
    for (int way = 0; way < 4; ++way) EXPECT_GT(c.ways[5][static_cast<size_t>(way)], 0) << way;
}

TEST_F(SpawnerTest, TreasureBirdAtMostOncePerFiveMinutes) {
    // The first treasure may come at once; within 300 s no second one.
    Census first = census(4000, 9);
    // The census does not advance the clock itself, so all 4000 spawns fall at one moment and the
    // second treasure is held back.
    EXPECT_EQ(first.kinds[TREASURE_KIND], 1);
    engine::Clock::getInstance()->advanceSeconds(299.9);
    EXPECT_EQ(census(4000, 10).kinds[TREASURE_KIND], 0);
    // 299.9 + 0.1 reaches 300 s, the first moment at which a treasure may come again.
    engine::Clock::getInstance()->advanceSeconds(0.1);
    EXPECT_EQ(census(4000, 11).kinds[TREASURE_KIND], 1);
}

TEST_F(SpawnerTest, CurvesAreTakenInTheirFixedOrder) {
    std::srand(3);
    std::vector<int> cursors;
    int previous = field->pathCursor;
    for (int i = 0; i < 2000 && cursors.size() < 12; ++i) {
        clearBirds(field);
        field->birthAnimal();
        // Spawns that take no curve leave the cursor alone, so only changes are recorded. The
        // limit of 2000 ends the loop even if too few occur.
        if (field->pathCursor != previous) cursors.push_back(field->pathCursor);
        previous = field->pathCursor;
    }
    // The cursor advances by 2 modulo 11: after 10 comes 12 - 11 = 1, after 9 comes 0, and so all
    // eleven curves are used before one repeats.
    EXPECT_EQ(cursors, (std::vector<int>{2, 4, 6, 8, 10, 1, 3, 5, 7, 9, 0, 2}));
}

TEST_F(SpawnerTest, FlocksShareTheirCurveOrSpreadApart) {
    // Look through seeded spawns for a following flock and a spread one of small birds.
    bool sawFollowing = false, sawSpread = false;
    std::srand(21);
    for (int i = 0; i < 4000 && !(sawFollowing && sawSpread); ++i) {
        clearBirds(field);
        field->birthAnimal();
        std::vector<AnimalItem*> born;
        for (engine::Node* child : field->getChildren()) {
            if (auto* bird = dynamic_cast<AnimalItem*>(child)) born.push_back(bird);
        }
        // Single birds, other patterns and larger kinds say nothing about the two flock forms.
        if (born.size() < 2 || born[0]->getMoveWay() != MOVE_WAY_BEZIER || born[0]->kind > 2) continue;
        ASSERT_EQ(field->birdCount, static_cast<int>(born.size())) << "waiting birds count at once";
        const _birdBezierConfig& a = born[0]->getBezierConfig();
        const _birdBezierConfig& b = born[1]->getBezierConfig();
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.end, b.end);
        // birds holds those already flying. One entry for a flock of several means that the rest
        // are still waiting their turn.
        if (field->birds.size() == 1) {
            // Following: one curve, the others join one after another.
            sawFollowing = true;
            EXPECT_EQ(a.control1, b.control1);
            EXPECT_EQ(a.control2, b.control2);
        } else {
            sawSpread = true;
            EXPECT_EQ(field->birds.size(), born.size()) << "a spread flock starts together";
            // Start and end are shared, so it is the control points that pull the paths apart.
            EXPECT_NE(a.control1, b.control1);
        }
    }
    EXPECT_TRUE(sawFollowing);
    EXPECT_TRUE(sawSpread);
}

TEST_F(SpawnerTest, SameSeedSameSky) {
    // Curve cursor and treasure time outlive a run, so both are reset along with the seed;
    // otherwise the second run would start from a different state and its trace could differ.
    auto run = [this](unsigned seed) {
        clearBirds(field);
        field->pathCursor = 0;
        field->lastTreasureTime = 0;
        std::srand(seed);
        std::vector<float> trace;
        for (int tick = 0; tick < 400; ++tick) {
            field->gameLoop(0.05f);
            for (AnimalItem* bird : field->birds) {
                trace.push_back(static_cast<float>(bird->kind));
                trace.push_back(bird->getPositionX());
                trace.push_back(bird->getPositionY());
            }
        }
        return trace;
    };
    std::vector<float> first = run(77);
    // Two empty traces would also compare equal, so the comparison below needs this check first.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run(77));
    EXPECT_NE(first, run(78));
}

}  // namespace
