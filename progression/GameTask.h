#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

// One timed hunting task: catch a number of birds of any kind (0), of one kind (1), or keep
// playing for a while (2). The card counts catches into it and ticks its clock once a second.
class GameTask : public engine::Ref {
public:
    static constexpr int KIND_ANY_BIRDS = 0;
    static constexpr int KIND_ONE_BIRD = 1;
    static constexpr int KIND_KEEP_PLAYING = 2;
    static constexpr int TYPE_ANY = -1;
    static constexpr int TYPE_NONE = -2;
    static constexpr int DIFFICULTIES = 3;
    // Bird kinds a one-kind task may ask for: 0..18 (the treasure bird never).
    static constexpr int TARGET_KINDS = 19;

    // A random task for the player's current map (reseeds the C generator with the time).
    static GameTask* create();
    // A task of the given kind, difficulty and bird type for `map`, drawing nothing. The type
    // matters for kind 1 only; out-of-range values are clamped into the tables.
    static GameTask* create(int taskIndex, int difficulty, int requiredType, int map);

    GameTask();
    GameTask(int taskIndex, int difficulty, int requiredType, int map);

    // The card text, in the player's language.
    [[nodiscard]] std::string getTaskContent() const;
    [[nodiscard]] bool isCompleted() const;
    [[nodiscard]] bool isFailed() const;

    // The tables behind a task. `map` outside the experience table counts as its nearest map.
    [[nodiscard]] static int timeFor(int difficulty);
    [[nodiscard]] static int anyBirdsCountFor(int difficulty);
    [[nodiscard]] static int kindCountFor(int kind, int difficulty);
    [[nodiscard]] static int goldFor(int difficulty);
    [[nodiscard]] static int expFor(int map, int difficulty);
    // Whether a one-kind task on `map` may ask for `kind`.
    [[nodiscard]] static bool isKindAllowed(int kind, int map);

    [[nodiscard]] int32_t getInitCount() const { return initCount; }
    void setInitCount(int32_t v) { initCount = v; }
    [[nodiscard]] int32_t getCompletedCount() const { return completedCount; }
    void setCompletedCount(int32_t v) { completedCount = v; }
    [[nodiscard]] int32_t getUsedTime() const { return usedTime; }
    void setUsedTime(int32_t v) { usedTime = v; }
    [[nodiscard]] int32_t getTaskIndex() const { return taskIndex; }
    [[nodiscard]] int32_t getRequiredType() const { return requiredType; }
    [[nodiscard]] int32_t getRequiredCount() const { return requiredCount; }
    [[nodiscard]] int32_t getRequiredTime() const { return requiredTime; }
    [[nodiscard]] int32_t getAwardGold() const { return awardGold; }
    [[nodiscard]] int32_t getAwardExp() const { return awardExp; }

    int32_t initCount = 0;
    int32_t completedCount = 0;
    int32_t usedTime = 0;
    int32_t taskIndex = KIND_ANY_BIRDS;
    int32_t requiredType = TYPE_ANY;
    int32_t requiredCount = 0;
    int32_t requiredTime = 0;
    int32_t awardGold = 0;
    int32_t awardExp = 0;

private:
    void setUp(int kind, int difficulty, int type, int map);
};
