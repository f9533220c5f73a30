#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "field/Bullet.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Light.h"
#include "field/Weapon.h"
#include "hud/GameBottomLayer.h"
#include "platform/AutoPlayer.h"
#include "progression/GameData.h"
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
// the once-only one of the power bar runs at level 1 and is free.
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
    std::set<int> levelsUsed;
    std::set<int> kindsUsed;
    // Shots seen per (kind, level), turned into touches at the end.
    std::map<std::pair<int, int>, int64_t> shotsBy;
};

// Marks a node as already counted (the field never uses user data on shots and coins).
int countedMarker = 0;

HuntLedger runHunt(uint32_t seed, double seconds) {
    HuntLedger ledger;
    SettingsSandbox sandbox;
    EngineHarness::setUp();
    const std::vector<std::string> savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
    engine::Application::getInstance()->setLanguageOverride("en");
    for (const char* sheet : {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist", "comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist",
                              "comm_res/game_ui.plist", "comm_res/game_ui2.plist", "comm_res/weapon_0.plist"})
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;

    GameData* data = GameData::shareData();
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
    for (int frame = 0; frame < frames; ++frame) {
        EngineHarness::stepFrames(1);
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
            // The weapon that fired it is still the bar's during the frame it appears.
            const Weapon* weapon = scene->getBottomLayer()->getWeapon();
            const int level = weapon ? weapon->getLevel() : 0;
            ledger.charged += COST[4][static_cast<size_t>(level)];
            ledger.kindsUsed.insert(4);
        }
        for (engine::Node* child : field->getChildren()) {
            auto* coin = dynamic_cast<FlyCoin*>(child);
            if (!coin || coin->getUserData() == &countedMarker) continue;
            coin->setUserData(&countedMarker);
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
    for (FlyCoin* coin : flying) coin->release();

    GameScene::releaseScene();
    EngineHarness::tearDown();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    return ledger;
}

TEST(HuntAccountingTest, TenMinutesOfAutoplayKeepExactGoldAccounts) {
    const HuntLedger hunt = runHunt(20240101u, 600.0);
    std::printf("hunt: gold %u -> %u, %lld shots charged %lld, %lld coins landed %lld, %d caught, %lld in flight, "
                "%zu bet levels, %lld bet taps, %zu kinds, %lld beams\n",
                hunt.startGold, hunt.endGold, static_cast<long long>(hunt.shots), static_cast<long long>(hunt.charged),
                static_cast<long long>(hunt.coinsLanded), static_cast<long long>(hunt.landed), hunt.caught,
                static_cast<long long>(hunt.coinsInFlight), hunt.levelsUsed.size(), static_cast<long long>(hunt.botBetTaps),
                hunt.kindsUsed.size(), static_cast<long long>(hunt.beams));
    EXPECT_EQ(static_cast<int64_t>(hunt.endGold),
              static_cast<int64_t>(hunt.startGold) - hunt.charged + hunt.landed)
        << "start " << hunt.startGold << " charged " << hunt.charged << " landed " << hunt.landed;
    // A real hunt: many shots at several bets, birds caught, coins landed.
    EXPECT_GT(hunt.shots, 500);
    EXPECT_GT(hunt.caught, 50);
    EXPECT_GT(hunt.coinsLanded, 50);
    EXPECT_GE(hunt.levelsUsed.size(), 2u);
    EXPECT_GT(hunt.botBetTaps, 0);
    // The bot changed weapons: the accounts hold for several kinds, three-shot ones among them.
    EXPECT_GE(hunt.kindsUsed.size(), 3u) << hunt.kindsUsed.size();
    EXPECT_TRUE(hunt.kindsUsed.count(1) || hunt.kindsUsed.count(3));
    // No shot without a tap of the bot's on the field.
    EXPECT_LE(hunt.touches + hunt.beams, hunt.botShotTaps);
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
