/*
 * Compares the formation table with values written out here, so that an accidental edit to a
 * drawing shows up. One test checks kinds, order and limits for the whole table, another the
 * spacing of birds, and the rest pin two drawings point by point and the set of formations bound
 * to one side. No engine or field is needed, as only constant data is read.
 */
#include "field/FormationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Runs of (count, kind) in bird order, and the rectangle, of every formation.
struct Expected {
    // The first row below reads as 3 birds of kind 8 (indices 0 to 2), 8 of kind 3 (3 to 10) and
    // 12 of kind 1 (11 to 22), 23 in all.
    std::vector<std::pair<int, int>> runs;
    // Both ends are inclusive. The limits may lie outside the 1136 x 640 screen, as -2 and 1517
    // do.
    int minX, maxX, minY, maxY;
};

// Rows follow the table's index order. A formation added without a row here gets an empty one and
// fails on its number of birds.
const Expected EXPECTED[FORMATION_COUNT] = {
    {{{3, 8}, {8, 3}, {12, 1}}, -2, 945, 181, 559},
    {{{24, 2}, {2, 6}, {1, 9}}, 72, 771, 20, 552},
    {{{8, 3}, {10, 2}, {6, 4}, {10, 1}}, 57, 959, 238, 553},
    {{{12, 1}, {24, 0}, {10, 2}}, 64, 945, 27, 553},
    {{{8, 8}, {5, 7}}, 94, 947, 14, 602},
    {{{5, 7}, {20, 0}}, 65, 1062, 98, 565},
    {{{15, 6}, {19, 3}}, 67, 1002, 31, 631},
    {{{16, 1}, {18, 2}, {10, 1}, {13, 2}}, 41, 1517, 141, 602},
    {{{61, 0}}, 46, 1372, 229, 585},
    {{{1, 11}, {2, 8}, {8, 5}}, 157, 899, 126, 667},
    {{{9, 1}, {15, 0}, {9, 3}, {11, 5}}, 27, 1390, 213, 702},
    {{{2, 10}, {15, 1}, {18, 2}}, 30, 1009, 213, 619},
    {{{6, 3}, {5, 4}, {6, 5}, {5, 6}}, 84, 930, 235, 620},
    {{{72, 0}}, 143, 978, 220, 617},
    {{{40, 2}}, 103, 913, 179, 651},
};

TEST(FormationTable, EveryFormationHasItsKindsInOrderInsideItsRectangle) {
    for (int f = 0; f < FORMATION_COUNT; ++f) {
        SCOPED_TRACE("formation " + std::to_string(f));
        const Formation& formation = FORMATION_TABLE[f];
        const Expected& e = EXPECTED[f];
        EXPECT_EQ(formation.minX, e.minX);
        EXPECT_EQ(formation.maxX, e.maxX);
        EXPECT_EQ(formation.minY, e.minY);
        EXPECT_EQ(formation.maxY, e.maxY);
        std::vector<int> kinds;
        for (auto [count, kind] : e.runs) kinds.insert(kinds.end(), count, kind);
        // Stops the test here on a mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(formation.birds.size(), kinds.size());
        ASSERT_LE(formation.birds.size(), 72u);
        for (size_t i = 0; i < kinds.size(); ++i) {
            const FormationBird& b = formation.birds[i];
            EXPECT_EQ(b.kind, kinds[i]) << "bird " << i;
            EXPECT_GE(b.x, e.minX) << "bird " << i;
            EXPECT_LE(b.x, e.maxX) << "bird " << i;
            EXPECT_GE(b.y, e.minY) << "bird " << i;
            EXPECT_LE(b.y, e.maxY) << "bird " << i;
        }
    }
}

// A drawing whose birds pile up reads as a blot: every pair keeps some room (layout units).
TEST(FormationTable, NoTwoBirdsCrowdEachOther) {
    for (int f = 0; f < FORMATION_COUNT; ++f) {
        const auto& birds = FORMATION_TABLE[f].birds;
        for (size_t i = 0; i < birds.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a bird with itself; 72
            // birds give 72 x 71 / 2 = 2556 pairs.
            for (size_t j = i + 1; j < birds.size(); ++j) {
                double d = std::hypot(birds[i].x - birds[j].x, birds[i].y - birds[j].y);
                EXPECT_GE(d, 30.0) << "formation " << f << " birds " << i << " and " << j;
            }
        }
    }
}

TEST(FormationTable, TheEscortAndTheGridAreTheFixedDrawings) {
    const std::vector<FormationBird> escort = {{11, 518, 398}, {8, 237, 416}, {8, 819, 390}, {5, 268, 629},
                                               {5, 411, 632},  {5, 574, 631}, {5, 737, 628}, {5, 264, 165},
                                               {5, 408, 161},  {5, 579, 163}, {5, 761, 165}};
    // Each entry is kind, x, y. The 11 birds agree with row 9 above: one of kind 11, two of kind
    // 8, eight of kind 5.
    ASSERT_EQ(FORMATION_TABLE[9].birds.size(), escort.size());
    for (size_t i = 0; i < escort.size(); ++i) {
        EXPECT_EQ(FORMATION_TABLE[9].birds[i].kind, escort[i].kind);
        EXPECT_EQ(FORMATION_TABLE[9].birds[i].x, escort[i].x);
        EXPECT_EQ(FORMATION_TABLE[9].birds[i].y, escort[i].y);
    }
    // The grid: rows from the top, left to right, then right to left, and so on.
    const int rows[6] = {596, 524, 451, 381, 310, 240};
    const auto& grid = FORMATION_TABLE[13].birds;
    for (int r = 0; r < 6; ++r) {
        // Each row takes 12 consecutive birds. Row 1 is indices 12 to 23 and runs right to left,
        // so its first bird is at x = 949 and its last at 172.
        const FormationBird& first = grid[static_cast<size_t>(r * 12)];
        const FormationBird& last = grid[static_cast<size_t>(r * 12 + 11)];
        EXPECT_EQ(first.y, rows[r]);
        EXPECT_EQ(last.y, rows[r]);
        EXPECT_EQ(r % 2 == 0 ? first.x : last.x, 172);
        EXPECT_EQ(r % 2 == 0 ? last.x : first.x, 949);
        for (int c = 1; c < 12; ++c) {
            int step = grid[static_cast<size_t>(r * 12 + c)].x - grid[static_cast<size_t>(r * 12 + c - 1)].x;
            // The row spans 949 - 172 = 777 over 11 steps, about 70.6 each, so whole-number
            // positions need steps of both 70 and 71.
            EXPECT_NEAR(std::abs(step), 70, 1);
            EXPECT_EQ(step > 0, r % 2 == 0);
        }
    }
}

TEST(FormationTable, OnlyFormations3681OComeFromTheRightOnly) {
    std::vector<int> rightOnly;
    for (int f = 0; f < FORMATION_COUNT; ++f) {
        // A set bit f lets formation f come from any side; a clear bit puts it in this list, in
        // ascending order.
        if (((FORMATION_ANY_SIDE_MASK >> f) & 1) == 0) rightOnly.push_back(f);
    }
    EXPECT_EQ(rightOnly, (std::vector<int>{3, 6, 8, 10}));
}

}  // namespace
