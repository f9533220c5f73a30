/*
 * Plays the game through simulated touches and stepped frames, once per language code, checking
 * the running scene, the player record and the open panels after each move. One test follows a
 * single path whose stages build on each other: the gold set at the start pays for a weapon, that
 * weapon is then chosen and fired, and the record is reloaded from disk at the end. The other
 * opens four panels in turn over the menu. Both find panels by PANEL_TAG on the running scene, so
 * one has to be gone before the next is looked up.
 */
#include "ccgamelibs/QMTextManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Weapon.h"
#include "field/WeaponTable.h"
#include "hud/GameBottomLayer.h"
#include "hud/GameTopLayer.h"
#include "hud/PauseLayer.h"
#include "menus/AchieveListLayer.h"
#include "menus/ItemPanel.h"
#include "menus/MapPanel.h"
#include "menus/RateLayer.h"
#include "menus/SettingLayer.h"
#include "menus/ShowPrtScreenLayer.h"
#include "menus/StoreLayer.h"
#include "menus/ToggleItem.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "tests/menus/MenusFixture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <sys/stat.h>

namespace {

using namespace engine;

// A player's way through the game on the real touch path: room selection, map 0, the loading
// screen, the hunt, the shop, a weapon bought and fired, the pause panel and back to the menu.
// With FOWLNET_SCREENS set to a folder, every screen is saved there as a PNG per language.
class ScriptedRunTest : public MenusFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The text manager is released after the language is overridden, so texts held for the
    // language of an earlier run are not reused in this one.
    void SetUp() override {
        MenusFixture::SetUp();
        Application::getInstance()->setLanguageOverride(GetParam());
        QMTextManager::releaseInstance();
        // An unset variable leaves folder empty, which shot() reads as "take no pictures". The
        // outer folder is made first because mkdir creates only one level, and a folder that
        // already exists does no harm.
        if (const char* dir = std::getenv("FOWLNET_SCREENS")) {
            folder = std::string(dir) + "/" + GetParam() + "/";
            ::mkdir(dir, 0755);
            ::mkdir(folder.c_str(), 0755);
        }
    }
    // Draws the running scene into an off-screen texture and saves that. The counter rises before
    // it is formatted, so pictures sort in the order taken: the fifth of the long run is
    // 05_hunt.png. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void shot(const std::string& name) {
        if (folder.empty()) return;
        RenderTexture* rt = RenderTexture::create(1136, 640);
        ASSERT_NE(rt, nullptr);
        rt->beginWithClear(0, 0, 0, 1);
        rt->drawNode(running());
        ASSERT_TRUE(rt->end());
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d_", ++shots);
        EXPECT_TRUE(rt->saveToFile(folder + prefix + name + ".png")) << name;
    }
    // Null both when no panel is open and when the tagged panel is of another type, so it also
    // serves to check that the shop has gone.
    static StoreLayer* shop() { return dynamic_cast<StoreLayer*>(running()->getChildByTag(PANEL_TAG)); }
    // The detail panel is a direct child of the shop and is found by its type.
    static ItemPanel* detail(StoreLayer* store) {
        for (Node* child : store->getChildren())
            if (auto* panel = dynamic_cast<ItemPanel*>(child)) return panel;
        return nullptr;
    }

    // Frames until the screenshot panel has written its file.
    static void waitForPicture(ShowPrtScreenLayer* panel) {
        // Simulated time comes first, because before the write has begun isWriting() could be
        // false and the loop below would end at once.
        stepSeconds(0.22);
        // Real time: the worker is slow under the sanitizers on a busy machine.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Each turn gives the worker real time and then steps one frame for the game to notice the
        // result. After 60 seconds the loop gives up, and the assert below reports a failure
        // instead of a hang.
        while (panel->isWriting() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            stepFrames(1);
        }
        ASSERT_FALSE(panel->isWriting());
    }

    std::string folder;
    // The fixture is built anew for each test, so the numbering starts again at 01 in each one.
    int shots = 0;
};

TEST_P(ScriptedRunTest, RoomSelectionToTheHuntTheShopAWeaponBoughtAndUsedPauseAndBack) {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    // Weapon 1 takes 5000 of this, which leaves the 1000 checked after the purchase, and that
    // remainder pays for the shot fired later.
    record()->gold = 6000u;

    GameLogic::getInstance()->gotoSceneById(SCENE_ROOM_SELECT);
    stepFrames(2);
    ASSERT_NE(dynamic_cast<RoomSelectScene*>(running()), nullptr);
    shot("room_select");
    // Dragging left brings map 1 to the middle, and dragging right further down brings map 0 back.
    // The currentMap check then shows which map the second tap chose.
    drag(centre, centre + Vec2(-160.0f, 0.0f));
    stepSeconds(0.45);
    tap(centre.x, centre.y);  // map 1 is locked
    stepSeconds(0.15);
    shot("room_select_locked");
    stepSeconds(0.5);
    drag(centre, centre + Vec2(160.0f, 0.0f));
    stepSeconds(0.45);
    tap(centre.x, centre.y);
    EXPECT_EQ(record()->currentMap, 0);
    stepSeconds(0.1);
    shot("room_select_flash");
    stepSeconds(0.45);
    ASSERT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    shot("loading");
    stepSeconds(0.6);
    GameScene* hunt = GameScene::getSharedScene();
    ASSERT_NE(hunt, nullptr);
    ASSERT_EQ(running(), hunt);
    GameBottomLayer* bar = hunt->getBottomLayer();
    // The sheet of a weapon not yet owned must not be in memory when the hunt starts.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("comm_res/weapon_1.plist"));
    stepSeconds(3.0);
    shot("hunt");

    // The gold button opens the shop and sends the bars away.
    tap(0.0732421875f * win.width, 0.065104166f * win.height);
    stepSeconds(0.6);
    StoreLayer* store = shop();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(hunt->isBarsShown());
    shot("shop");
    const Vec2 card = store->getCards()[1]->convertToWorldSpace(Vec2::ZERO);
    tap(card.x, card.y);
    stepSeconds(0.6);
    ItemPanel* panel = detail(store);
    ASSERT_NE(panel, nullptr);
    shot("shop_detail");
    press(panel->getBuyButton());
    EXPECT_EQ(record()->gold.getValue(), 1000u);
    EXPECT_EQ(record()->weaponOwned[1], 1);
    stepSeconds(0.3);
    shot("shop_bought");
    // The detail panel closes before the shop, and each gets 0.6 seconds to shrink and leave the
    // scene.
    press(panel->getCloseButton());
    stepSeconds(0.6);
    press(store->getCloseButton());
    stepSeconds(0.6);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_TRUE(hunt->isBarsShown());

    // The bought cannon from the fan, then a shot with it.
    const Vec2 cannon = bar->getCannonPosition();
    tap(cannon.x, cannon.y);
    stepSeconds(0.6);
    // The fan's weapons lie 256 points from the cannon, weapon n at 10 + 40n degrees. Weapon 1 is
    // at 50 degrees, about 165 points right of the cannon and 196 above it.
    const double angle = (10.0 + 40.0 * 1) * M_PI / 180.0;
    tap(cannon.x + static_cast<float>(256.0 * std::cos(angle)), cannon.y + static_cast<float>(256.0 * std::sin(angle)));
    stepSeconds(0.8);  // the fan folds back
    ASSERT_EQ(bar->getWeaponKind(), 1);
    ASSERT_NE(bar->getWeapon(), nullptr);
    // Gold and bullets are noted before the tap, so only the difference counts: gold must drop by
    // exactly the shot's cost, the bullets must merely grow in number.
    const unsigned before = record()->gold.getValue();
    const size_t shotsBefore = hunt->getMainLayer()->bullets.size();
    tap(700.0f, 420.0f);
    EXPECT_EQ(record()->gold.getValue(), before - static_cast<unsigned>(WeaponTable::cost(1, 0)));
    EXPECT_GT(hunt->getMainLayer()->bullets.size(), shotsBefore);
    stepSeconds(0.25);
    shot("hunt_new_weapon");

    // The top bar's camera opens the screenshot panel; a touch beside its frame closes it.
    GameTopLayer* top = hunt->getTopLayer();
    ASSERT_NE(top, nullptr);
    // The button's position is relative to its menu, so the menu does the conversion.
    const Vec2 cameraSpot = top->getMenu()->convertToWorldSpace(top->getCameraButton()->getPosition());
    tap(cameraSpot.x, cameraSpot.y);
    auto* camera = dynamic_cast<ShowPrtScreenLayer*>(running()->getChildByTag(PANEL_TAG));
    ASSERT_NE(camera, nullptr);
    waitForPicture(camera);
    stepSeconds(0.8);
    ASSERT_TRUE(camera->getBackground()->isVisible());
    EXPECT_FALSE(hunt->isBarsShown());
    shot("screenshot_panel");
    tap(20.0f, 320.0f);
    // The bars are back as soon as the panel starts to close, so this is checked before any time
    // is stepped.
    EXPECT_TRUE(hunt->isBarsShown());
    stepSeconds(0.6);
    EXPECT_EQ(running()->getChildByTag(PANEL_TAG), nullptr);

    // Pause, then back to the menu.
    tap(0.9248046875f * win.width, 0.065104166f * win.height);
    stepSeconds(0.6);
    auto* pause = dynamic_cast<PauseLayer*>(running()->getChildByTag(PANEL_TAG));
    ASSERT_NE(pause, nullptr);
    shot("pause");
    press(pause->mainButton);
    stepFrames(2);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);

    // The weapon is on disk: a new process finds it owned.
    GameData::releaseData();
    sandbox->restart();
    EXPECT_EQ(record()->weaponOwned[1], 1);
}

TEST_P(ScriptedRunTest, TheMenuPanelsOpenOverTheMenuAndCloseWithTheirItems) {
    record()->achievements[0] = record()->achievements[2] = true;
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
    stepFrames(2);
    ASSERT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
    // close receives the panel its own create made, which is what makes the static_casts valid.
    // scale is the size at which the panel comes to rest: 1.1 for the settings, 1.0 for the
    // others.
    struct Case {
        const char* name;
        std::function<QMExitableLayer*()> create;
        std::function<Node*(QMExitableLayer*)> close;
        float scale;
    };
    const Case cases[] = {
        {"shop", [] { return StoreLayer::create(); },
         [](QMExitableLayer* p) -> Node* { return static_cast<StoreLayer*>(p)->getCloseButton(); }, 1.0f},
        {"achievements", [] { return AchieveListLayer::create(); },
         [](QMExitableLayer* p) -> Node* { return static_cast<AchieveListLayer*>(p)->getCloseButton(); }, 1.0f},
        {"settings", [] { return SettingLayer::create(); },
         [](QMExitableLayer* p) -> Node* { return static_cast<SettingLayer*>(p)->getCloseButton(); }, 1.1f},
        {"rating", [] { return RateLayer::create(); },
         [](QMExitableLayer* p) -> Node* { return static_cast<RateLayer*>(p)->getCloseButton(); }, 1.0f},
    };
    // The panels share one tag, so each must have left the scene before the next turn looks it up.
    for (const Case& c : cases) {
        QMExitableLayer* panel = c.create();
        ASSERT_NE(panel, nullptr) << c.name;
        running()->addChild(panel, 5, PANEL_TAG);
        stepSeconds(0.6);
        EXPECT_FLOAT_EQ(panel->getScale(), c.scale) << c.name;
        shot(std::string("menu_") + c.name);
        press(c.close(panel));
        stepSeconds(0.6);
        EXPECT_EQ(running()->getChildByTag(PANEL_TAG), nullptr) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptedRunTest, ::testing::Values("en", "zh", "fr", "ru", "ko", "ja"));

}  // namespace
