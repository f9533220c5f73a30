/*
 * Checks which sprite sheets the loading layer picks for a target scene, and when it loads them
 * and moves on. The choice is read from the shared player record, so the tests set the map and the
 * owned weapons there before they ask. The timed tests then run a whole trip: the target id is
 * handed to the layer, about half a second passes, the sheets are loaded and the switcher is sent
 * to the target.
 */
#include "engine/app/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "shell/LoadingLayer.h"
#include "shell/LoadingScene.h"
#include "shell/RoomSelectScene.h"
#include "tests/shell/ShellFixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Sheets = std::vector<std::string>;

class LoadingLayerTest : public ShellFixture {};

// The sheets the hunt needs on every map tested here; the rows below add to them.
const Sheets huntBase = {"comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist",
                         "comm_res/game_ui.plist", "comm_res/game_ui2.plist"};

// Takes the first list by value, so the shared base list stays unchanged. The added names go at
// the end, and the order counts because the vectors are compared element by element.
Sheets plus(Sheets sheets, const Sheets& more) {
    sheets.insert(sheets.end(), more.begin(), more.end());
    return sheets;
}

TEST_F(LoadingLayerTest, TheHuntLoadsItsBirdsByMapAndTheWeaponsThePlayerOwns) {
    struct Case {
        int32_t map;
        std::array<int32_t, 5> owned;
        Sheets expected;
    };
    // Map 1 adds birds_2 and map 2 adds birds_3, while maps 0 and 3 add no birds. An owned value
    // above zero adds that weapon's sheet once: {1, 0, 2, 0, 1} gives weapon_0 and weapon_2, and
    // the fifth entry adds no sheet.
    const Case cases[] = {
        {0, {1, 0, 0, 0, 0}, plus(huntBase, {"comm_res/weapon_0.plist"})},
        {1, {1, 0, 0, 0, 0}, plus(huntBase, {"comm_res/birds_2.plist", "comm_res/weapon_0.plist"})},
        {2, {1, 0, 0, 0, 0}, plus(huntBase, {"comm_res/birds_3.plist", "comm_res/weapon_0.plist"})},
        {3, {1, 0, 0, 0, 0}, plus(huntBase, {"comm_res/weapon_0.plist"})},
        {0, {1, 0, 2, 0, 1}, plus(huntBase, {"comm_res/weapon_0.plist", "comm_res/weapon_2.plist"})},
        {1,
         {1, 1, 1, 1, 1},
         plus(huntBase, {"comm_res/birds_2.plist", "comm_res/weapon_0.plist", "comm_res/weapon_1.plist",
                         "comm_res/weapon_2.plist", "comm_res/weapon_3.plist"})},
        // The hunt always builds the starting weapon: its sheet loads even if the record disowns it.
        {2,
         {0, 0, 0, 5, 0},
         plus(huntBase, {"comm_res/birds_3.plist", "comm_res/weapon_0.plist", "comm_res/weapon_3.plist"})},
    };
    GameData* record = GameData::shareData();
    for (const Case& c : cases) {
        record->currentMap = c.map;
        record->weaponOwned = c.owned;
        EXPECT_EQ(LoadingLayer::sheetsForScene(SCENE_GAME), c.expected) << "map " << c.map;
    }
    EXPECT_EQ(LoadingLayer::sheetsForScene(SCENE_TUTORIAL),
              (Sheets{"comm_res/birds_0.plist", "comm_res/game_ui.plist", "comm_res/game_ui2.plist",
                      "comm_res/weapon_0.plist", "comm_res/weapon_2.plist", "comm_res/super_weapon.plist"}));
    // Scenes without sheets of their own and numbers that name no scene both give an empty list,
    // not an error.
    for (int32_t id : {int32_t{SCENE_MENU}, int32_t{SCENE_ROOM_SELECT}, int32_t{SCENE_LOADING}, -1, 9}) {
        EXPECT_TRUE(LoadingLayer::sheetsForScene(id).empty()) << id;
    }
}

TEST_F(LoadingLayerTest, HalfASecondAfterTheNextIdItLoadsEverySheetAndSwitches) {
    GameData* record = GameData::shareData();
    // Map 1 with weapons 0 and 2 should give the base sheets plus birds_2, weapon_0 and weapon_2,
    // and leave out the sheets checked as missing below.
    record->currentMap = 1;
    record->weaponOwned = {1, 0, 1, 0, 0};
    logic()->gotoSceneById(SCENE_ROOM_SELECT);
    logic()->gotoSceneFromLoading(SCENE_GAME);
    stepFrames(1);
    auto* loading = dynamic_cast<LoadingScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->loadingLayer, nullptr);
    EXPECT_EQ(loading->loadingLayer->nextSceneId, SCENE_GAME);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Still under half a second with the first frame counted in, so neither the sheets nor the
    // hunt scene may exist yet. The next 0.1 s takes the total past 0.54 s.
    stepSeconds(0.44);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("comm_res/birds_2.plist"));
    EXPECT_EQ(GameScene::getSharedScene(), nullptr);
    stepSeconds(0.1);
    for (const std::string& sheet : LoadingLayer::sheetsForScene(SCENE_GAME)) {
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("comm_res/weapon_1.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("comm_res/weapon_3.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("comm_res/birds_3.plist"));
    EXPECT_EQ(logic()->currentSceneId, SCENE_GAME);
    // The hunt scene is already built and its id set; this frame makes it the running scene.
    stepFrames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), GameScene::getSharedScene());
}

TEST_F(LoadingLayerTest, AnotherIdLoadsNothingAndStillSwitches) {
    logic()->gotoSceneById(SCENE_MENU);
    logic()->gotoSceneFromLoading(SCENE_ROOM_SELECT);
    stepSeconds(0.5);
    stepFrames(1);
    EXPECT_NE(dynamic_cast<RoomSelectScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(logic()->currentSceneId, SCENE_ROOM_SELECT);
    // The two lists share some names, which are then simply checked twice.
    Sheets heavy = plus(LoadingLayer::sheetsForScene(SCENE_GAME), LoadingLayer::sheetsForScene(SCENE_TUTORIAL));
    for (const std::string& sheet : heavy) {
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
}

}  // namespace
