#include "field/BirdKinds.h"
#include "field/WeaponTable.h"
#include "hud/GameBottomLayer.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/TaskPlanner.h"

#include <gtest/gtest.h>

namespace {

// Which birds the bot prefers for the running task: the asked-for kind far above the rest,
// the golden bird (it throws an egg) above a plain one whatever the task, and for "any birds"
// the cheap kinds, which nets catch most often.
TEST(TaskPlannerTest, WeighsBirdsByWhatTheTaskAsksFor) {
    platform::BotHand hand(1u);
    platform::TaskPlanner tasks(hand);
    struct Case {
        int taskBird;
        bool anyBirds;
        int bird;
        float weight;
    };
    const Case cases[] = {
        {-1, false, 0, 1.0f},
        {-1, false, 9, 1.0f},
        {-1, false, GOLDEN_EGG_KIND, 4.0f},
        {5, false, 5, 30.0f},
        {5, false, 6, 1.0f},
        {5, false, GOLDEN_EGG_KIND, 4.0f},
        {GOLDEN_EGG_KIND, false, GOLDEN_EGG_KIND, 30.0f},
        {-1, true, 0, 8.0f / 5.0f},    // value 1
        {-1, true, 9, 8.0f / 104.0f},  // value 100
        {-1, true, GOLDEN_EGG_KIND, 4.0f},
    };
    for (const Case& c : cases) {
        tasks.setTask(c.taskBird, c.anyBirds);
        EXPECT_FLOAT_EQ(tasks.weightOf(c.bird), c.weight)
            << "task " << c.taskBird << " any " << c.anyBirds << " bird " << c.bird;
    }
}

// A task for a hard bird raises the bet to the highest level whose shot costs at most a
// sixtieth of the gold; easy birds, no task or the super weapon ask for nothing.
TEST(TaskPlannerTest, AsksForABetThatHoldsHardBirdsAsFarAsTheGoldAllows) {
    platform::BotHand hand(1u);
    platform::TaskPlanner tasks(hand);
    ASSERT_LT(BIRD_KINDS[0].value, 4);
    ASSERT_GE(BIRD_KINDS[9].value, 4);
    struct Case {
        int taskBird;
        int weaponKind;
        uint32_t gold;
        int level;
    };
    const Case cases[] = {
        {-1, 0, 100000, 0},
        {0, 0, 100000, 0},
        {9, GameBottomLayer::SUPER_KIND, 100000, 0},
        {9, 0, 100000, 4},
        {9, 0, static_cast<uint32_t>(WeaponTable::cost(0, 2)) * 60u, 2},
        {9, 0, static_cast<uint32_t>(WeaponTable::cost(0, 2)) * 60u - 1u, 1},
        {9, 1, static_cast<uint32_t>(WeaponTable::cost(1, 3)) * 60u, 3},
        {9, 0, 10, 0},
    };
    for (const Case& c : cases) {
        tasks.setTask(c.taskBird, false);
        EXPECT_EQ(tasks.betLevelFor(c.weaponKind, c.gold), c.level)
            << "task " << c.taskBird << " weapon " << c.weaponKind << " gold " << c.gold;
    }
}

}  // namespace
