#pragma once

#include "engine/base/Vec2.h"

#include <array>
#include <cstdint>

// Flight modes of a bird.
enum MOVE_WAY : int32_t {
    MOVE_WAY_AXIS = 0,    // straight along one axis; the angle is 0, 90, 180 or 270
    MOVE_WAY_ANGLE = 1,   // straight along the angle
    MOVE_WAY_WANDER = 2,  // along the angle, which drifts in 3-degree steps
    MOVE_WAY_BEZIER = 3,  // along a cubic Bezier curve; the angle follows the curve
};

// Speed going linearly from `from` to `to` over `duration` seconds, sampled every tick.
struct _birdSpeedRange {
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
};

struct _birdBezierConfig {
    engine::Vec2 start;
    engine::Vec2 control1;
    engine::Vec2 control2;
    engine::Vec2 end;
};

// One row of the bird kind table.
struct BirdKind {
    int value;        // gold of one coin of the catch, and the starting hardness
    int flyFrames;    // frames of "bird_%d_0"
    int glideFrames;  // frames of "bird_%d_1"
    float baseSpeed;  // distance per field tick given by the spawner
    int flockSize;    // the spawner's modulus for extra flock birds
};

constexpr int BIRD_KIND_COUNT = 20;
constexpr int GOLDEN_EGG_KIND = 11;
constexpr int TREASURE_KIND = 19;

inline constexpr std::array<BirdKind, BIRD_KIND_COUNT> BIRD_KINDS = {{
    {1, 4, 4, 5.6f, 5},  {2, 7, 4, 5.0f, 5},   {2, 7, 4, 4.8f, 5},  {4, 7, 4, 4.5f, 2},  {7, 6, 4, 4.0f, 2},
    {10, 7, 4, 3.5f, 2}, {20, 6, 4, 4.5f, 2},  {30, 6, 4, 4.2f, 2}, {40, 6, 4, 3.7f, 1}, {100, 6, 4, 2.8f, 1},
    {90, 6, 4, 2.7f, 1}, {100, 6, 4, 2.5f, 1}, {50, 6, 4, 3.2f, 1}, {60, 6, 4, 3.8f, 1}, {70, 7, 4, 3.0f, 1},
    {70, 7, 4, 3.0f, 1}, {60, 6, 4, 4.0f, 1},  {70, 6, 4, 3.0f, 1}, {80, 6, 4, 3.8f, 1}, {100, 6, 4, 2.7f, 1},
}};
