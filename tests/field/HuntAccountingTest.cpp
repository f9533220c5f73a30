#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "field/Bullet.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Light.h"
#include "field/Weapon.h"
#include "hud/GameBottomLayer.h"
#include "hud/GoldenEggsLayer.h"
#include "platform/AutoPlayer.h"
#include "progression/GameData.h"
#include "progression/GameTask.h"
#include "progression/TaskLayer.h"
#include "progression/TaskPanel.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::EngineHarness;

// Gold per accepted touch by weapon kind (rows) and bet level (columns), written out here so the
// test does not take the game's own table on trust. Kind 4 is the super weapon: 300 at level 0;
// the once-only one (the prop's, the power bar's) runs at level 1 and is free.
constexpr std::array<std::array<int, 5>, 5> COST = {{
    {1, 2, 3, 4, 5},
    {2, 4, 6, 8, 10},
    {3, 6, 9, 12, 15},
    {4, 8, 12, 16, 20},
    {300, 0, 0, 0, 0},
}};
// Shots one touch puts on the field: kind 1 fires three in a row, kind 3 a fan of three.
constexpr std::array<int, 4> SHOTS_PER_TOUCH = {1, 3, 1, 3};

// What a whole hunt did, counted by watching the field from outside: every shot that appeared
// and every coin that reached the counter.
struct HuntLedger {
    uint32_t startGold = 0;
    uint32_t endGold = 0;
    int64_t charged = 0;
    int64_t landed = 0;
    int64_t shots = 0;
    int64_t coinsLanded = 0;
    int64_t coinsInFlight = 0;
    int32_t caught = 0;
    int64_t botShotTaps = 0;
    int64_t botBetTaps = 0;
    int64_t beams = 0;
    int64_t touches = 0;  // accepted touches of the cannons (kinds 0 to 3)
    // Shots seen per (kind, level), turned into touches at the end.
    std::map<std::pair<int, int>, int64_t> shotsBy;
    int64_t propUses[5] = {};
    int32_t savedLevel = 0;
    std::set<int> levelsUsed;
    std::set<int> kindsUsed;
    // Finished tasks and egg games, what they owe, and the coins they sent off.
    int32_t tasksDone = 0;
    int32_t tasksSaved = 0;
    int64_t taskGoldOwed = 0;
    int64_t taskGoldSent = 0;
    int64_t eggsPaid = 0;
    int64_t eggGoldOwed = 0;
    int64_t eggGoldSent = 0;
    int64_t botEggsOpened = 0;
};

// Where the coins of a finished task start: around the card's side of the screen (the second
// coin of a double reward 20 right and 50 up).
bool isTaskCoinStart(const engine::Vec2& p) { return p.x >= 30.0f && p.x <= 210.0f && p.y >= 255.0f && p.y <= 465.0f; }
// The egg game's coins start at the window centre.
bool isEggCoinStart(const engine::Vec2& p) {
    return (p.x == 568.0f && p.y == 320.0f) || (p.x == 588.0f && p.y == 370.0f);
}

// Marks a node as already counted (the field never uses user data on shots and coins).
int countedMarker = 0;

// How a hunt begins: seconds after the harness's fixed start, and eggs the player holds.
struct HuntStart {
    int64_t offsetSeconds = 0;
    int32_t eggs = 0;
};

HuntLedger runHunt(uint32_t seed, double seconds, HuntStart start = {}) {
    HuntLedger ledger;
    SettingsSandbox sandbox;
    EngineHarness::setUp();
    engine::Clock::getInstance()->setManualMicros(EngineHarness::startMicros + start.offsetSeconds * 1000000LL);
    const std::vector<std::string> savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
    engine::Application::getInstance()->setLanguageOverride("en");
    for (const char* sheet : {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist",
                              "comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist",
                              "comm_res/game_ui.plist", "comm_res/game_ui2.plist", "comm_res/weapon_0.plist"})
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;

    GameData* data = GameData::shareData();
    data->eggCount = start.eggs;
    // Every weapon owned, so the bot changes between all of them.
    data->weaponOwned = {1, 1, 1, 1, 1};
    for (const char* sheet : {"comm_res/weapon_1.plist", "comm_res/weapon_2.plist", "comm_res/weapon_3.plist"})
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    ledger.startGold = data->gold.getValue();
    GameScene* scene = GameScene::shareScene();
    EXPECT_NE(scene, nullptr);
    if (!scene) return ledger;
    engine::Director::getInstance()->runWithScene(scene);
    GameMainLayer* field = scene->getMainLayer();

    platform::AutoPlayer bot(seed);
    bot.start();
    // Coins seen and not yet landed, each held so that its landing can still be read.
    std::vector<FlyCoin*> flying;
    const int frames = static_cast<int>(seconds / 0.02 + 0.5);
    TaskPanel* card = scene->getTaskLayer() ? scene->getTaskLayer()->getTaskPanel() : nullptr;
    EXPECT_NE(card, nullptr);
    for (int frame = 0; frame < frames; ++frame) {
        // What the running task and an opened egg game would pay if they ended in this frame.
        const int32_t tasksBefore = data->tasksCompleted;
        const int64_t taskGold = card && card->getTask() ? card->getTask()->getAwardGold() : 0;
        GoldenEggsLayer* eggGame = GoldenEggsLayer::getOpenLayer();
        // An egg picked: the game pays it when it closes (it may open and close in one frame).
        const bool eggReady = eggGame && !eggGame->isChoosing();
        const int64_t eggGold = eggGame ? static_cast<int64_t>(eggGame->getRewardGold()) * data->goldMultiplier : 0;
        // The weapon a beam of this frame comes from is the one the bar holds before the frame.
        GameBottomLayer* bar = scene->getBottomLayer();
        const int barKind = bar ? bar->getWeaponKind() : 0;
        const int barLevel = bar && bar->getWeapon() ? bar->getWeapon()->getLevel() : 0;
        EngineHarness::stepFrames(1);
        const bool taskFinished = data->tasksCompleted > tasksBefore;
        if (taskFinished) {
            ledger.taskGoldOwed += taskGold;
            ledger.tasksDone += data->tasksCompleted - tasksBefore;
        }
        const bool eggPaid = eggReady && !GoldenEggsLayer::getOpenLayer();
        if (eggPaid) {
            ledger.eggGoldOwed += eggGold;
            ++ledger.eggsPaid;
        }
        for (Bullet* shot : field->bullets) {
            if (shot->getUserData() == &countedMarker) continue;
            shot->setUserData(&countedMarker);
            ++ledger.shots;
            ++ledger.shotsBy[{shot->kind, shot->level}];
            ledger.levelsUsed.insert(shot->level);
            ledger.kindsUsed.insert(shot->kind);
        }
        for (Light* beam : field->lights) {
            if (beam->getUserData() == &countedMarker) continue;
            beam->setUserData(&countedMarker);
            ++ledger.beams;
            if (barKind == 4) ledger.charged += COST[4][static_cast<size_t>(barLevel)];
            ledger.kindsUsed.insert(4);
        }
        for (engine::Node* child : field->getChildren()) {
            auto* coin = dynamic_cast<FlyCoin*>(child);
            if (!coin || coin->getUserData() == &countedMarker) continue;
            coin->setUserData(&countedMarker);
            if (taskFinished && isTaskCoinStart(coin->getPosition())) ledger.taskGoldSent += coin->value;
            if (eggPaid && isEggCoinStart(coin->getPosition())) ledger.eggGoldSent += coin->value;
            coin->retain();
            flying.push_back(coin);
        }
        for (auto it = flying.begin(); it != flying.end();) {
            FlyCoin* coin = *it;
            if (coin->arrived) {
                if (!coin->noCredit) ledger.landed += coin->value;
                ++ledger.coinsLanded;
                coin->release();
                it = flying.erase(it);
            } else {
                ++it;
            }
        }
    }
    bot.stop();
    // A touch of a three-shot weapon whose later shots are still to come was charged all the
    // same: partial groups count as touches.
    for (const auto& [kindLevel, shots] : ledger.shotsBy) {
        const int perTouch = SHOTS_PER_TOUCH[static_cast<size_t>(kindLevel.first)];
        const int64_t touches = (shots + perTouch - 1) / perTouch;
        ledger.touches += touches;
        ledger.charged += touches * COST[static_cast<size_t>(kindLevel.first)][static_cast<size_t>(kindLevel.second)];
    }
    ledger.endGold = data->gold.getValue();
    ledger.caught = data->caughtTotal;
    ledger.coinsInFlight = static_cast<int64_t>(flying.size());
    ledger.botShotTaps = bot.getShotTaps();
    ledger.botBetTaps = bot.getBetTaps();
    ledger.botEggsOpened = bot.getEggsOpened();
    for (int i = 0; i < 5; ++i) ledger.propUses[i] = bot.getPropUses(i);
    for (FlyCoin* coin : flying) coin->release();
    // Each finished task saved the record: its count is in the store before anything else saves.
    {
        GameData stored;
        stored.getNecessaryData();
        ledger.tasksSaved = stored.tasksCompleted;
    }
    // What the settings file holds after the hunt, as a restart would load it.
    data->saveNecessaryData();
    GameData reloaded;
    reloaded.getNecessaryData();
    ledger.savedLevel = reloaded.level;

    GameScene::releaseScene();
    EngineHarness::tearDown();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    return ledger;
}

// The first start from the harness's fixed moment whose first task, drawn six seconds in, is a
// two-minute keep-playing task: that task ends by time alone, so a finished task does not hinge
// on how the hunt goes. (Which task is drawn depends only on the second it is drawn in.)
int64_t startWithAShortKeepPlayingTask() {
    SettingsSandbox sandbox;
    EngineHarness::setUp();
    int64_t offset = 0;
    for (; offset < 1000; ++offset) {
        engine::Clock::getInstance()->setManualMicros(EngineHarness::startMicros + (offset + 6) * 1000000LL);
        GameTask task;
        if (task.getTaskIndex() == GameTask::KIND_KEEP_PLAYING && task.getRequiredTime() == 120) break;
    }
    EngineHarness::tearDown();
    return offset;
}

TEST(HuntAccountingTest, TenMinutesOfAutoplayKeepExactGoldAccounts) {
    // A player back with two golden eggs, so the bot opens eggs whether or not it catches a golden bird.
    const int64_t offset = startWithAShortKeepPlayingTask();
    ASSERT_LT(offset, 1000);
    const HuntLedger hunt = runHunt(20240101u, 600.0, {offset, 2});
    std::printf(
        "hunt: gold %u -> %u, %lld shots charged %lld, %lld coins landed %lld, %d caught, %lld in flight, "
        "%zu bet levels, %lld bet taps, props used %lld %lld %lld %lld %lld, level %d, %zu kinds, %lld beams\n",
        hunt.startGold, hunt.endGold, static_cast<long long>(hunt.shots), static_cast<long long>(hunt.charged),
        static_cast<long long>(hunt.coinsLanded), static_cast<long long>(hunt.landed), hunt.caught,
        static_cast<long long>(hunt.coinsInFlight), hunt.levelsUsed.size(), static_cast<long long>(hunt.botBetTaps),
        static_cast<long long>(hunt.propUses[0]), static_cast<long long>(hunt.propUses[1]),
        static_cast<long long>(hunt.propUses[2]), static_cast<long long>(hunt.propUses[3]),
        static_cast<long long>(hunt.propUses[4]), hunt.savedLevel, hunt.kindsUsed.size(),
        static_cast<long long>(hunt.beams));
    EXPECT_EQ(static_cast<int64_t>(hunt.endGold), static_cast<int64_t>(hunt.startGold) - hunt.charged + hunt.landed)
        << "start " << hunt.startGold << " charged " << hunt.charged << " landed " << hunt.landed;
    // A real hunt: many shots at several bets, birds caught, coins landed.
    EXPECT_GT(hunt.shots, 500);
    EXPECT_GT(hunt.caught, 50);
    EXPECT_GT(hunt.coinsLanded, 50);
    EXPECT_GE(hunt.levelsUsed.size(), 2u);
    EXPECT_GT(hunt.botBetTaps, 0);
    // No shot without a tap of the bot's on the field.
    EXPECT_LE(hunt.touches, hunt.botShotTaps);
    // The bot changed weapons: the accounts hold for several kinds, three-shot ones among them.
    EXPECT_GE(hunt.kindsUsed.size(), 3u) << hunt.kindsUsed.size();
    EXPECT_TRUE(hunt.kindsUsed.count(1) || hunt.kindsUsed.count(3));
    // Props in use, instant ones and thrown balls alike, and the level rises in play.
    EXPECT_GT(hunt.propUses[0] + hunt.propUses[3] + hunt.propUses[4], 0);
    EXPECT_GT(hunt.propUses[1] + hunt.propUses[2], 0);
    EXPECT_GE(hunt.savedLevel, 2);
    // Tasks and golden eggs paid in the hunt, each exactly what it owed, and their coins are
    // among those counted above.
    std::printf("tasks: %d done (%d on disk), %lld gold owed, %lld sent; eggs: %lld paid, %lld gold owed, %lld sent\n",
                hunt.tasksDone, hunt.tasksSaved, static_cast<long long>(hunt.taskGoldOwed),
                static_cast<long long>(hunt.taskGoldSent), static_cast<long long>(hunt.eggsPaid),
                static_cast<long long>(hunt.eggGoldOwed), static_cast<long long>(hunt.eggGoldSent));
    EXPECT_GE(hunt.tasksDone, 1);
    EXPECT_EQ(hunt.tasksSaved, hunt.tasksDone);
    EXPECT_EQ(hunt.taskGoldSent, hunt.taskGoldOwed);
    EXPECT_GE(hunt.eggsPaid, 2);
    EXPECT_EQ(hunt.eggsPaid, hunt.botEggsOpened);
    EXPECT_EQ(hunt.eggGoldSent, hunt.eggGoldOwed);
}

TEST(HuntAccountingTest, TheSameSeedReplaysTheSameHunt) {
    const HuntLedger first = runHunt(7u, 40.0);
    const HuntLedger second = runHunt(7u, 40.0);
    EXPECT_GT(first.shots, 0);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.charged, second.charged);
    EXPECT_EQ(first.landed, second.landed);
    EXPECT_EQ(first.caught, second.caught);
    EXPECT_EQ(first.endGold, second.endGold);
}

}  // namespace
