#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "field/Bullet.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/WeaponTable.h"
#include "platform/AutoPlayer.h"
#include "progression/GameData.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::EngineHarness;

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
    int64_t propUses[5] = {};
    int32_t savedLevel = 0;
    std::set<int> levelsUsed;
    std::set<int> kindsUsed;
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
            // Every weapon of this record fires one shot per accepted touch.
            ledger.charged += WeaponTable::cost(shot->kind, shot->level);
            ledger.levelsUsed.insert(shot->level);
            ledger.kindsUsed.insert(shot->kind);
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
    ledger.endGold = data->gold.getValue();
    ledger.caught = data->caughtTotal;
    ledger.coinsInFlight = static_cast<int64_t>(flying.size());
    ledger.botShotTaps = bot.getShotTaps();
    ledger.botBetTaps = bot.getBetTaps();
    for (int i = 0; i < 5; ++i) ledger.propUses[i] = bot.getPropUses(i);
    for (FlyCoin* coin : flying) coin->release();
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

TEST(HuntAccountingTest, TenMinutesOfAutoplayKeepExactGoldAccounts) {
    const HuntLedger hunt = runHunt(20240101u, 600.0);
    std::printf("hunt: gold %u -> %u, %lld shots charged %lld, %lld coins landed %lld, %d caught, %lld in flight, "
                "%zu bet levels, %lld bet taps, props used %lld %lld %lld %lld %lld, level %d\n",
                hunt.startGold, hunt.endGold, static_cast<long long>(hunt.shots), static_cast<long long>(hunt.charged),
                static_cast<long long>(hunt.coinsLanded), static_cast<long long>(hunt.landed), hunt.caught,
                static_cast<long long>(hunt.coinsInFlight), hunt.levelsUsed.size(), static_cast<long long>(hunt.botBetTaps),
                static_cast<long long>(hunt.propUses[0]), static_cast<long long>(hunt.propUses[1]),
                static_cast<long long>(hunt.propUses[2]), static_cast<long long>(hunt.propUses[3]),
                static_cast<long long>(hunt.propUses[4]), hunt.savedLevel);
    EXPECT_EQ(static_cast<int64_t>(hunt.endGold),
              static_cast<int64_t>(hunt.startGold) - hunt.charged + hunt.landed)
        << "start " << hunt.startGold << " charged " << hunt.charged << " landed " << hunt.landed;
    // A real hunt: many shots at several bets, birds caught, coins landed.
    EXPECT_GT(hunt.shots, 500);
    EXPECT_GT(hunt.caught, 50);
    EXPECT_GT(hunt.coinsLanded, 50);
    EXPECT_GE(hunt.levelsUsed.size(), 2u);
    EXPECT_GT(hunt.botBetTaps, 0);
    // No shot without a tap of the bot's on the field.
    EXPECT_LE(hunt.shots, hunt.botShotTaps);
    // Props in use, instant ones and thrown balls alike, and the level rises in play.
    EXPECT_GT(hunt.propUses[0] + hunt.propUses[3] + hunt.propUses[4], 0);
    EXPECT_GT(hunt.propUses[1] + hunt.propUses[2], 0);
    EXPECT_GE(hunt.savedLevel, 2);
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
