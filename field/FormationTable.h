#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One bird of a formation: its kind and its point in the 1024 x 768 layout space.
struct FormationBird {
    int32_t kind;
    int32_t x;
    int32_t y;
};

// A formation of the show: its bounding rectangle in layout units and its birds in order.
struct Formation {
    int32_t minX;
    int32_t maxX;
    int32_t minY;
    int32_t maxY;
    std::vector<FormationBird> birds;
};

constexpr int FORMATION_COUNT = 15;
// Formations whose bit is clear enter from the right only.
constexpr int32_t FORMATION_ANY_SIDE_MASK = 31415;

// The 15 formations, built once at start-up from fixed drawings (rows, arrows, rings, letters,
// waves); the result is the same on every run.
extern const std::array<Formation, FORMATION_COUNT> FORMATION_TABLE;
