/*
 * Builds hunting tasks from fixed tables and judges whether a task is won or lost. Both
 * constructors end in setUp, which clamps its input and fills the requirement and reward fields;
 * the default one first draws kind, difficulty and bird type for the map in the player's record.
 * The progress values completedCount and usedTime are written from outside, and isCompleted,
 * isFailed and getTaskContent work out their answer from them on each call, so no state has to be
 * refreshed in between.
 */
#include "progression/GameTask.h"

#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "progression/GameData.h"
#include "progression/SeedOffset.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// In seconds, by difficulty; getTaskContent splits them into minutes and seconds.
constexpr std::array<int, GameTask::DIFFICULTIES> REQUIRED_TIME = {120, 300, 600};
constexpr std::array<int, GameTask::DIFFICULTIES> ANY_BIRDS_COUNT = {50, 150, 300};
constexpr std::array<int, GameTask::DIFFICULTIES> AWARD_GOLD = {100, 200, 400};
// Experience by map 0..2; the maps beyond use the last row.
constexpr std::array<std::array<int, GameTask::DIFFICULTIES>, 3> AWARD_EXP = {{
    {10, 30, 100},
    {100, 300, 1000},
    {1000, 3000, 10000},
}};
// The row is the bird kind, the column the difficulty: kind 4 at difficulty 1 asks for 20 birds. A
// row left out would be filled with zeros, and a task with a required count of 0 is complete at
// once.
constexpr std::array<std::array<int, GameTask::DIFFICULTIES>, GameTask::TARGET_KINDS> KIND_COUNT = {{
    {15, 50, 80}, {10, 40, 60}, {10, 40, 60}, {8, 25, 50}, {6, 20, 35}, {5, 16, 30}, {4, 12, 25},
    {4, 10, 20},  {4, 9, 18},   {3, 8, 16},   {3, 7, 15},  {2, 6, 12},  {5, 12, 25}, {4, 10, 20},
    {3, 7, 15},   {3, 7, 15},   {2, 4, 9},    {2, 4, 9},   {2, 4, 9},
}};
// Each map's own bird kinds run from its bound to the next map's (map 3's end at 19).
constexpr std::array<int, GameData::MAP_COUNT + 1> MAP_KIND_BOUND = {0, 12, 16, 18, 19};
// Kinds every map may ask for.
constexpr int COMMON_KINDS = 12;

int clampDifficulty(int d) { return std::clamp(d, 0, GameTask::DIFFICULTIES - 1); }

}  // namespace

GameTask* GameTask::create() {
    auto* task = new GameTask();
    task->autorelease();
    return task;
}

GameTask* GameTask::create(int taskIndex, int difficulty, int requiredType, int map) {
    auto* task = new GameTask(taskIndex, difficulty, requiredType, map);
    task->autorelease();
    return task;
}

GameTask::GameTask() {
    // Seeded as the field reseeds, so a seeded run draws its own tasks.
    std::srand(static_cast<unsigned>(QMTools::qmGetMillisecond() / 1000) + fieldSeedOffset());
    // The draws keep this order so that one seed and map give one task. The bird type comes last
    // because it takes a varying number of draws.
    const int kind = std::rand() % 3;
    const int difficulty = std::rand() % 3;
    const int map = GameData::shareData()->currentMap;
    int type = TYPE_ANY;
    // Redraws until the map has the kind. The loop ends because kinds 0 to 11 pass on each map; a
    // draw of 14 is rejected on map 0 and stands on map 1.
    if (kind == KIND_ONE_BIRD) {
        do {
            type = std::rand() % TARGET_KINDS;
        } while (!isKindAllowed(type, map));
    }
    setUp(kind, difficulty, type, map);
}

GameTask::GameTask(int kind, int difficulty, int type, int map) { setUp(kind, difficulty, type, map); }

void GameTask::setUp(int kind, int difficulty, int type, int map) {
    taskIndex = std::clamp(kind, 0, 2);
    const int d = clampDifficulty(difficulty);
    requiredTime = REQUIRED_TIME[static_cast<size_t>(d)];
    switch (taskIndex) {
        case KIND_ANY_BIRDS:
            requiredType = TYPE_ANY;
            requiredCount = ANY_BIRDS_COUNT[static_cast<size_t>(d)];
            break;
        case KIND_ONE_BIRD:
            requiredType = std::clamp(type, 0, TARGET_KINDS - 1);
            requiredCount = kindCountFor(requiredType, d);
            break;
        // KIND_KEEP_PLAYING: no bird counts toward it, and isCompleted looks at the clock alone.
        default:
            requiredType = TYPE_NONE;
            requiredCount = 0;
            break;
    }
    awardGold = goldFor(d);
    awardExp = expFor(map, d);
}

int GameTask::timeFor(int difficulty) { return REQUIRED_TIME[static_cast<size_t>(clampDifficulty(difficulty))]; }

int GameTask::anyBirdsCountFor(int difficulty) {
    return ANY_BIRDS_COUNT[static_cast<size_t>(clampDifficulty(difficulty))];
}

int GameTask::kindCountFor(int kind, int difficulty) {
    return KIND_COUNT[static_cast<size_t>(std::clamp(kind, 0, TARGET_KINDS - 1))]
                     [static_cast<size_t>(clampDifficulty(difficulty))];
}

int GameTask::goldFor(int difficulty) { return AWARD_GOLD[static_cast<size_t>(clampDifficulty(difficulty))]; }

int GameTask::expFor(int map, int difficulty) {
    const int row = std::clamp(map, 0, static_cast<int>(AWARD_EXP.size()) - 1);
    return AWARD_EXP[static_cast<size_t>(row)][static_cast<size_t>(clampDifficulty(difficulty))];
}

bool GameTask::isKindAllowed(int kind, int map) {
    if (kind < 0 || kind >= TARGET_KINDS) return false;
    if (kind < COMMON_KINDS) return true;
    // The range is half-open: map 2 adds kinds 16 and 17, while 18 belongs to map 3. Reading m + 1
    // is why the bounds hold one entry more than there are maps.
    const auto m = static_cast<size_t>(std::clamp(map, 0, GameData::MAP_COUNT - 1));
    return kind >= MAP_KIND_BOUND[m] && kind < MAP_KIND_BOUND[m + 1];
}

bool GameTask::isCompleted() const {
    if (taskIndex == KIND_KEEP_PLAYING) return usedTime >= requiredTime;
    // The last second still counts: the 50th bird at 120 s wins a 120 s task, at 121 s it does
    // not.
    return completedCount >= requiredCount && usedTime <= requiredTime;
}

bool GameTask::isFailed() const {
    // Running out the clock is the goal of this kind, so it has no way to fail.
    if (taskIndex == KIND_KEEP_PLAYING) return false;
    return usedTime > requiredTime && !isCompleted();
}

// Time and catches are held to their goals for display, so 130 s used on a 120 s task shows as 2
// and 0. The arguments meet the format by position: changing their order here means changing the
// text in each language too.
std::string GameTask::getTaskContent() const {
    const int shownTime = std::min(usedTime, requiredTime);
    if (taskIndex == KIND_KEEP_PLAYING) {
        const std::string format = QMTextManager::getInstance()->getStringByName("task_continue_game");
        return QMTools::getFormattedString(format.c_str(), requiredTime / 60, awardGold, awardExp, shownTime / 60,
                                           shownTime % 60, requiredTime / 60, requiredTime % 60);
    }
    const std::string format = QMTextManager::getInstance()->getStringByName("task_hunt_birds");
    return QMTools::getFormattedString(format.c_str(), std::min(completedCount, requiredCount), requiredCount,
                                       awardGold, awardExp, shownTime / 60, shownTime % 60, requiredTime / 60,
                                       requiredTime % 60);
}
