// The spawner of the field: ordinary spawns (lines, crossings, wandering flights, curves, small
// flocks, the treasure bird) and the formation show.
#include "field/GameMainLayer.h"

#include "field/AnimalItem.h"
#include "field/FieldRandom.h"
#include "field/FormationTable.h"

#include "ccgamelibs/QMTools.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "progression/GameData.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;
constexpr int64_t TREASURE_INTERVAL_MS = 300000;

// A curve path as fractions of the window, its speed profile and the follow delay of a flock.
struct CurvePath {
    engine::Vec2 start, control1, control2, end;
    std::array<_birdSpeedRange, 4> speeds;
    float delay = 0;
};

constexpr int CURVE_PATH_COUNT = 11;
// clang-format off
const std::array<CurvePath, CURVE_PATH_COUNT> CURVE_PATHS = {{
    {{-0.1f, 0.4f}, {0.2f, -0.4f}, {0.6f, 1.2f}, {1.2f, 0.6f}, {{{25, 35, 1.5f}, {10, 10, 0.5f}, {10, 10, 4.5f}, {10, 35, 0.5f}}}, 0.6f},
    {{0.4f, -0.1f}, {0.5f, 0.5f}, {0.7f, 0.6f}, {1.2f, 0.6f}, {{{25, 35, 0.3f}, {30, 10, 0.5f}, {10, 10, 4.5f}, {10, 35, 0.5f}}}, 0.4f},
    {{-0.1f, 0.6f}, {0.3f, 0.5f}, {0.7f, 1.5f}, {1.2f, 0.5f}, {{{25, 35, 0.7f}, {30, 10, 0.5f}, {10, 10, 4.5f}, {10, 35, 0.5f}}}, 0.5f},
    {{-0.1f, 0.6f}, {0.3f, 1.5f}, {0.7f, -0.5f}, {1.2f, 0.5f}, {{{20, 45, 1.3f}, {30, 10, 0.5f}, {10, 10, 4.5f}, {10, 35, 0.5f}}}, 0.65f},
    {{0.0f, 1.1f}, {0.1f, 1.0f}, {0.7f, -0.5f}, {1.2f, 0.5f}, {{{20, 45, 0.7f}, {30, 10, 0.5f}, {10, 10, 4.5f}, {20, 30, 0.5f}}}, 0.5f},
    {{1.0f, 1.1f}, {0.7f, 0.4f}, {0.3f, 0.8f}, {0.0f, -0.1f}, {{{20, 40, 0.6f}, {30, 10, 0.5f}, {10, 10, 4.5f}, {20, 30, 0.5f}}}, 0.5f},
    {{1.1f, 1.1f}, {0.6f, 0.6f}, {0.6f, 0.4f}, {1.1f, -0.1f}, {{{20, 35, 0.3f}, {30, 10, 0.5f}, {10, 10, 3.5f}, {20, 30, 0.5f}}}, 0.5f},
    {{-0.1f, 0.7f}, {0.4f, 1.3f}, {0.6f, 0.3f}, {1.0f, -0.1f}, {{{20, 35, 0.8f}, {30, 10, 0.5f}, {10, 10, 4.3f}, {20, 30, 0.5f}}}, 0.5f},
    {{-0.1f, 0.9f}, {0.4f, 0.3f}, {0.8f, 0.3f}, {1.1f, 0.6f}, {{{10, 25, 0.3f}, {20, 10, 0.3f}, {10, 10, 4.3f}, {20, 30, 0.5f}}}, 0.4f},
    {{-0.1f, 0.4f}, {0.4f, 0.9f}, {0.6f, 0.9f}, {1.1f, 0.5f}, {{{10, 25, 0.4f}, {20, 10, 0.3f}, {10, 10, 4.3f}, {20, 30, 0.5f}}}, 0.45f},
    {{0.8f, 1.1f}, {0.6f, 0.5f}, {0.3f, 0.9f}, {-0.1f, 0.4f}, {{{20, 35, 0.5f}, {30, 10, 0.3f}, {10, 10, 3.5f}, {20, 30, 0.5f}}}, 0.55f},
}};
// clang-format on

// Flock shapes: offsets in bird sizes, slot 0 the first bird.
constexpr std::array<std::array<engine::Vec2, 5>, 4> FLOCK_OFFSETS = {{
    {{{0, 1}, {-1, 0}, {1, 0}, {-2, -1}, {2, -1}}},  // chevron
    {{{0, 0}, {-1, 0}, {1, 0}, {-2, 0}, {2, 0}}},    // row
    {{{0, 0}, {0, -1}, {0, -2}, {0, -3}, {0, -4}}},  // column
    {{{0, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}},  // square
}};

// Heading from one point to another in [0, 360); equal x values count as vertical first.
float headingBetween(const engine::Vec2& from, const engine::Vec2& to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0.0f) return dy > 0.0f ? 90.0f : 270.0f;
    return AnimalItem::headingOfStep(dx, dy);
}

engine::Vec2 onCircle(const engine::Vec2& centre, float radius, double radians) {
    return {centre.x + radius * static_cast<float>(std::cos(radians)),
            centre.y + radius * static_cast<float>(std::sin(radians))};
}

}  // namespace

// Runs once per tick outside a show. With up to 24 birds each tick tries a spawn, with 25 to 44
// about every second one does, and from 45 on none. The count is tested only before the spawn, so
// a flock of 5 born at 44 brings it to 49.
void GameMainLayer::animalCountControl() {
    if (birdCount > 44) return;
    if (birdCount > 24) {
        if (fieldUniform() > 0.5) birthAnimal();
        return;
    }
    birthAnimal();
}

// Makes one spawn: picks the kind, then a flight pattern that suits it, then start and heading,
// and hands a single bird or a flock to addAnimal. A bird that create doesn't deliver is left out
// and not counted.
void GameMainLayer::birthAnimal() {
    const float w = winWidth, h = winHeight, r = escapeRadius;
    const engine::Vec2 centre(w / 2.0f, h / 2.0f);

    // The kind.
    int kind = 0;
    const double a = fieldUniform();
    if (a <= 0.7) {
        const double b = fieldUniform();
        const int k = fieldDraw(1000);
        // A fifth of these draws use kinds 0 to 2 alone, so within this branch each of them has a
        // chance near 15.6%, and each of 3 to 8 near 8.9%.
        kind = b < 0.2 ? k % 3 : k % 9;
    } else if (a > 0.98) {
        const int64_t now = QMTools::qmGetMillisecond();
        // At most one treasure bird per 5 minutes; when it isn't due, kind stays 0 and an ordinary
        // bird comes instead.
        if (now - lastTreasureTime >= TREASURE_INTERVAL_MS) {
            kind = TREASURE_KIND;
            lastTreasureTime = now;
        }
    } else {
        switch (GameData::shareData()->currentMap) {
            case 1: kind = fieldDraw(1000) % 16; break;
            case 2: {
                const int k = fieldDraw(1000) % 15;
                // Draws 12, 13 and 14 become 16, 17 and 18, so this map skips kinds 12 to 15.
                kind = k > 11 ? k + 4 : k;
                break;
            }
            default: kind = fieldDraw(1000) % 12; break;
        }
    }

    // The flock draw and the pattern; the big birds never wander, the small ones prefer curves.
    const double c = fieldUniform();
    int pattern = fieldDraw(1000) % 4;
    // Patterns are 0 straight line, 1 chord, 2 wandering, 3 curve. The second draw turns a big
    // bird's 2 into 0 or 1, which leaves chances of 3/8, 3/8, 0 and 1/4. Kinds 0 to 2 take a curve
    // in about 70% of cases: 0.6 + 0.4 / 4.
    if (kind == 9 || kind == 10 || kind == 11 || kind == TREASURE_KIND) {
        if (pattern == 2) pattern = fieldDraw(1000) % 2;
    } else if (kind <= 2) {
        if (fieldUniform() < 0.6) pattern = 3;
    }

    // Start, heading and mode of the pattern.
    MOVE_WAY way = MOVE_WAY_AXIS;
    engine::Vec2 start;
    float heading = 0.0f;
    _birdBezierConfig curve;
    switch (pattern) {
        case 0: {
            const int o = fieldDraw(1000);
            const int d = fieldDraw(1000) % 2;
            if (o % 2 == 0) {
                const float y = h / 10.0f + static_cast<float>(static_cast<int>(fieldUniform() * 4.0 * h / 5.0));
                start = d == 0 ? engine::Vec2(w / 2.0f - r, y) : engine::Vec2(w / 2.0f + r, y);
                heading = d == 0 ? 0.0f : 180.0f;
            } else {
                const float x = w / 10.0f + static_cast<float>(static_cast<int>(fieldUniform() * 4.0 * w / 5.0));
                start = d == 0 ? engine::Vec2(x, h / 2.0f - r) : engine::Vec2(x, h / 2.0f + r);
                heading = d == 0 ? 90.0f : 270.0f;
            }
            break;
        }
        case 1: {
            way = MOVE_WAY_ANGLE;
            const double theta1 = (fieldDraw(10000) % 360) * PI / 180.0;
            start = onCircle(centre, r, theta1);
            // The end lies between spreadAngle and half a turn on from the start. At half a turn
            // the path runs through the centre, at spreadAngle it passes winHeight / 2 from it,
            // and no path runs farther out.
            const double theta2 = theta1 + spreadAngle + fieldUniform() * (PI - spreadAngle);
            const engine::Vec2 end = onCircle(centre, r, theta2);
            heading = headingBetween(start, end);
            break;
        }
        case 2: {
            way = MOVE_WAY_WANDER;
            const double theta = (fieldDraw(10000) % 360) * PI / 180.0;
            start = onCircle(centre, r, theta);
            heading = headingBetween(start, centre);
            break;
        }
        default: {
            way = MOVE_WAY_BEZIER;
            // Steps of 2 through 11 paths reach every path before one repeats: 0, 2, 4, 6, 8, 10,
            // 1, 3 and so on. The flock code below finds the chosen path again through this
            // cursor.
            pathCursor = (pathCursor + 2) % CURVE_PATH_COUNT;
            const CurvePath& path = CURVE_PATHS[static_cast<size_t>(pathCursor)];
            auto scaled = [w, h](const engine::Vec2& p) { return engine::Vec2(p.x * w, p.y * h); };
            curve = {scaled(path.start), scaled(path.control1), scaled(path.control2), scaled(path.end)};
            start = curve.start;
            heading = 0.0f;
            break;
        }
    }

    const BirdKind& info = BIRD_KINDS[static_cast<size_t>(kind)];
    // The flock size: only kinds 0 to 8 form flocks.
    const int extra = kind <= 8 ? static_cast<int>(c * 1000.0) % info.flockSize : 0;

    if (extra < 1) {
        AnimalItem* bird = AnimalItem::create(kind, 0.0f);
        if (!bird) return;
        bird->initMoveArgs(way, start.x, start.y, info.baseSpeed);
        bird->setAngle(heading);
        if (way == MOVE_WAY_BEZIER) bird->setBirdBezierArgs(curve);
        addAnimal(bird, 0.0f);
        return;
    }

    // A flock of extra + 1 birds.
    const auto& shape = FLOCK_OFFSETS[static_cast<size_t>(fieldDraw(100) % 4)];
    bool spread = false;
    // A spread flock enters together and fans out; otherwise the birds follow one another on the
    // same curve. Kinds 3 to 8 always spread, kinds 0 to 2 in about 30% of cases.
    if (way == MOVE_WAY_BEZIER) spread = kind >= 3 || fieldUniform() < 0.3;
    const CurvePath& path = CURVE_PATHS[static_cast<size_t>(pathCursor)];
    for (int j = 0; j <= extra; ++j) {
        AnimalItem* bird = AnimalItem::create(kind, 0.0f);
        if (!bird) continue;
        const engine::Vec2& offset = shape[static_cast<size_t>(j)];
        const engine::Size size = bird->getAnimalSize();
        const engine::Vec2 shift(size.width * offset.x, size.height * offset.y);
        if (way == MOVE_WAY_BEZIER) {
            bird->setAngle(heading);
            bird->initMoveArgs(MOVE_WAY_BEZIER, start.x, start.y, info.baseSpeed);
            _birdBezierConfig own = curve;
            // Only the control points move, so the birds share start and end and part in between.
            if (spread) {
                own.control1 += shift;
                own.control2 += shift;
            }
            bird->setBirdBezierArgs(own);
            if (kind <= 2) bird->runSpeedActions(static_cast<int>(path.speeds.size()), path.speeds.data());
            // A path delay of 0.6 lets followers join after 0, 0.6, 1.2 s and so on; without it
            // they would fly on top of each other.
            addAnimal(bird, spread ? 0.0f : path.delay * static_cast<float>(j));
        } else {
            bird->setAngle(heading);
            // The shape is laid out along the screen axes and isn't turned to the heading.
            bird->initMoveArgs(way, start.x + shift.x, start.y + shift.y, info.baseSpeed);
            addAnimal(bird, 0.0f);
        }
    }
}

void GameMainLayer::addAnimal(AnimalItem* bird, float delay) {
    // Counted before the delay, so the spawner already sees waiting birds and doesn't fill their
    // places.
    birdCount += 1;
    addChild(bird, 0);
    if (delay <= 0.0f) {
        birds.pushBack(bird);
        return;
    }
    // The bird runs this action itself, so it must already be in the layer. Until the callback it
    // is missing from `birds`, and readyForQueneShow doesn't reach it.
    bird->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create([this, bird] { addAnimalCallback(bird); })));
}

void GameMainLayer::addAnimalCallback(AnimalItem* bird) { birds.pushBack(bird); }

// Starts the show: formationMode stops ordinary spawning, and the birds present are sent off
// straight, since gameLoop brings in a wave only when `birds` is empty.
void GameMainLayer::readyForQueneShow() {
    formationMode = true;
    for (AnimalItem* bird : birds) {
        bird->letAnimalStraightMove();
        bird->runSpeedAction({10.0f, 10.0f, 1.0f});
    }
    formationWaves = 0;
}

// Waves 0 and 1 each bring in a formation; the third call ends the show. As each call waits for an
// empty list, ordinary spawning resumes only after the second formation has gone, with the clock
// back at 0.
void GameMainLayer::createAnimalQuene() {
    const int wave = formationWaves;
    formationWaves = wave + 1;
    if (wave >= 2) {
        formationMode = false;
        tickCount = 0;
        return;
    }

    const Formation& f = FORMATION_TABLE[static_cast<size_t>(fieldDraw(1000) % FORMATION_COUNT)];
    const int index = static_cast<int>(&f - FORMATION_TABLE.data());
    // The formation's own bit decides: 31415 has bits 3, 6, 8 and 10 clear, so those four keep
    // side 0, the right, and the others draw one of four sides.
    const int side = (FORMATION_ANY_SIDE_MASK >> index) & 1 ? fieldDraw(1000) % 4 : 0;
    const float w = winWidth, h = winHeight;
    const int spanX = f.maxX - f.minX, spanY = f.maxY - f.minY;
    const int hw = spanX / 2, hh = spanY / 2;
    engine::Vec2 base;
    float heading = 180.0f;
    // base is the formation's corner with the lowest x and y, set so that its rectangle touches
    // the window from outside, centred on that edge. For side 1 with w = 2048 and a spanX of 300,
    // base.x is -600 and the rightmost bird starts at x = 0.
    switch (side) {
        case 1:
            base = {-w * static_cast<float>(spanX) / 1024.0f, h / 2.0f - h * static_cast<float>(hh) / 768.0f};
            heading = 0.0f;
            break;
        case 2:
            base = {w / 2.0f - w * static_cast<float>(hw) / 1024.0f, h};
            heading = 270.0f;
            break;
        case 3:
            base = {w / 2.0f - w * static_cast<float>(hw) / 1024.0f, -h * static_cast<float>(spanY) / 768.0f};
            heading = 90.0f;
            break;
        default:
            base = {w, h / 2.0f - h * static_cast<float>(hh) / 768.0f};
            heading = 180.0f;
            break;
    }
    for (const FormationBird& fb : f.birds) {
        AnimalItem* bird = AnimalItem::create(fb.kind, 0.0f);
        if (!bird) continue;
        // Each axis is scaled by itself, so a formation stretches with the window. One fixed speed
        // in place of the kind's baseSpeed lets mixed kinds start at the same pace and hold the
        // drawing.
        bird->initMoveArgs(MOVE_WAY_AXIS, base.x + w * static_cast<float>(fb.x - f.minX) / 1024.0f,
                           base.y + h * static_cast<float>(fb.y - f.minY) / 768.0f, 5.0f);
        bird->setAngle(heading);
        addAnimal(bird, 0.0f);
    }
}
