#include "ccgamelibs/QMExitableLayer.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Light.h"
#include "field/SuperWeapon.h"
#include "field/Weapon.h"
#include "hud/GameBottomLayer.h"
#include "hud/PauseLayer.h"
#include "progression/GameData.h"
#include "shell/GameLogic.h"
#include "shell/MenuScene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// The hunting scene with its bottom bar, on the generated resources, driven through the real
// touch and key path.
class GameBottomLayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
        engine::Application::getInstance()->setLanguageOverride("en");
        for (const char* sheet :
             {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist",
              "comm_res/birds_0.plist", "comm_res/birds_1.plist", "comm_res/birds_4.plist", "comm_res/game_ui.plist",
              "comm_res/game_ui2.plist", "comm_res/weapon_0.plist", "comm_res/weapon_1.plist",
              "comm_res/weapon_2.plist", "comm_res/weapon_3.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        data = GameData::shareData();
    }
    void TearDown() override {
        GameLogic::releaseInstance();
        GameScene::releaseScene();
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }

    // Builds and runs the hunt; the record's weapons must be set before.
    void startHunt() {
        GameScene* scene = GameScene::shareScene();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        bar = scene->getBottomLayer();
        ASSERT_NE(bar, nullptr);
        field = scene->getMainLayer();
        stepFrames(1);
    }
    // A field point well above the cannon, clear of every button.
    static Vec2 fieldPoint() { return {700.0f, 420.0f}; }
    void tapCannon() { tap(bar->getCannonPosition().x, bar->getCannonPosition().y); }
    // The chooser button of `kind` where the open fan shows it.
    Vec2 chooserSpot(int kind) const {
        const double a = (10.0 + 40.0 * kind) * M_PI / 180.0;
        return bar->getCannonPosition() +
               Vec2(static_cast<float>(256.0 * std::cos(a)), static_cast<float>(256.0 * std::sin(a)));
    }
    engine::MenuItemSprite* chooserButton(int kind) const {
        return dynamic_cast<engine::MenuItemSprite*>(bar->getChooser()->getChildByTag(kind));
    }
    void setPower(int power) {
        data->power = power;
        data->dataChanged();
    }
    size_t shotsOnField() const { return field->bullets.size(); }

    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
    GameData* data = nullptr;
    GameBottomLayer* bar = nullptr;
    GameMainLayer* field = nullptr;
};

TEST_F(GameBottomLayerTest, GoldCounterShowsTheLastSevenDigitsWithLeadingZeros) {
    startHunt();
    struct Case {
        uint32_t gold;
        const char* shown;
    };
    const Case cases[] = {
        {0u, "0000000"},        {7u, "0000007"},        {1000u, "0001000"},       {9999999u, "9999999"},
        {10000000u, "0000000"}, {12345678u, "2345678"}, {4294967295u, "4967295"},
    };
    for (const Case& c : cases) {
        data->gold = c.gold;
        data->dataChanged();
        EXPECT_EQ(bar->getGoldText(), c.shown) << c.gold;
    }
    // Each coin that lands redraws the counter through the change notification.
    data->gold = 41u;
    data->addMoney(1960);
    EXPECT_EQ(bar->getGoldText(), "0002001");
}

TEST_F(GameBottomLayerTest, FullPowerInstallsTheSuperWeaponAndEmptiesTheBar) {
    startHunt();
    bar->getWeapon()->setLevel(2);
    setPower(4999);
    EXPECT_EQ(bar->getWeaponKind(), 0);
    EXPECT_FALSE(bar->isSuperActive());
    EXPECT_NEAR(bar->getPowerBar()->getPercentage(), 99.98f, 1e-3f);

    setPower(5000);
    EXPECT_EQ(bar->getWeaponKind(), 4);
    EXPECT_TRUE(bar->isSuperActive());
    EXPECT_EQ(data->power, 0);
    EXPECT_FLOAT_EQ(bar->getPowerBar()->getPercentage(), 0.0f);
    auto* super = dynamic_cast<SuperWeapon*>(bar->getWeapon());
    ASSERT_NE(super, nullptr);
    EXPECT_TRUE(super->isChangeable());
    EXPECT_EQ(super->getLevel(), 1);
    EXPECT_EQ(bar->savedWeaponLevel, 2);
}

TEST_F(GameBottomLayerTest, SuperTurnFiresOnceForFreeAndReturnsTwoSecondsLaterAtTheSavedLevel) {
    startHunt();
    bar->getWeapon()->setLevel(3);
    GameScene::shareScene()->setOnceSuperWeapon();
    ASSERT_EQ(bar->getWeaponKind(), 4);
    const uint32_t goldBefore = data->gold.getValue();

    // The cannon cannot open the chooser during the turn.
    tapCannon();
    EXPECT_FALSE(bar->isChooserOpen());

    tap(fieldPoint().x, fieldPoint().y);
    // Charge: 12 + 4 frames of 0.12 s, then the beam.
    stepSeconds(1.8);
    EXPECT_TRUE(field->lights.empty());
    stepSeconds(0.3);
    EXPECT_EQ(field->lights.size(), 1u);
    EXPECT_EQ(data->gold.getValue(), goldBefore) << "the prop's shot is free";

    // Refused after its one beam, even past the cool-down.
    tap(fieldPoint().x, fieldPoint().y);
    stepSeconds(1.7);
    EXPECT_EQ(bar->getWeaponKind(), 4);
    EXPECT_EQ(bar->getWeapon()->getBarrel()->getChildByTag(SuperWeapon::CHARGE_TAG), nullptr) << "no second charge";
    EXPECT_TRUE(bar->isSuperActive());

    stepSeconds(0.3);
    EXPECT_FALSE(bar->isSuperActive());
    EXPECT_EQ(bar->getWeaponKind(), 0);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 3);
}

TEST_F(GameBottomLayerTest, PowerFillingDuringATurnWaitsForTheTurnToEnd) {
    startHunt();
    bar->getWeapon()->setLevel(2);
    setPower(5000);
    tap(fieldPoint().x, fieldPoint().y);
    stepSeconds(2.2);
    ASSERT_EQ(field->lights.size(), 1u);
    // Full again while waiting for the way back: kept, and the saved level is not overwritten.
    setPower(6000);
    EXPECT_EQ(data->power, 6000);
    EXPECT_FLOAT_EQ(bar->getPowerBar()->getPercentage(), 100.0f);
    stepSeconds(2.1);
    // The old weapon came back and the stored power at once armed the next turn.
    EXPECT_EQ(bar->previousWeaponKind, 0);
    EXPECT_EQ(bar->savedWeaponLevel, 2);
    EXPECT_EQ(bar->getWeaponKind(), 4);
    EXPECT_EQ(data->power, 0);
    tap(fieldPoint().x, fieldPoint().y);
    stepSeconds(4.3);
    EXPECT_EQ(bar->getWeaponKind(), 0);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 2);
}

TEST_F(GameBottomLayerTest, ASuperTurnStartingWhileTheChooserIsOutFoldsItSoTheBeamCanFire) {
    startHunt();
    tapCannon();
    stepSeconds(0.3);
    // Full power while the fan is still opening, then the fan is folded and stays usable.
    setPower(5000);
    EXPECT_TRUE(bar->isSuperActive());
    EXPECT_FALSE(bar->isChooserOpen());
    stepSeconds(0.8);
    EXPECT_FALSE(bar->isChooserBusy());
    EXPECT_EQ(bar->getChildByTag(GameBottomLayer::DIM_TAG), nullptr);
    tap(fieldPoint().x, fieldPoint().y);
    EXPECT_NE(bar->getWeapon()->getBarrel()->getChildByTag(SuperWeapon::CHARGE_TAG), nullptr) << "the beam charges";
}

TEST_F(GameBottomLayerTest, ChooserOpensClosesAndEatsFieldTouchesWhileOut) {
    startHunt();
    tapCannon();
    EXPECT_TRUE(bar->isChooserOpen());
    EXPECT_TRUE(bar->isChooserBusy());
    ASSERT_NE(bar->getChildByTag(GameBottomLayer::DIM_TAG), nullptr);

    // While it moves, field touches and the cannon do nothing.
    const uint32_t gold = data->gold.getValue();
    tap(fieldPoint().x, fieldPoint().y);
    tapCannon();
    EXPECT_TRUE(bar->isChooserOpen());
    EXPECT_EQ(shotsOnField(), 0u);

    stepSeconds(0.8);
    EXPECT_TRUE(bar->isChooserOpen());
    EXPECT_FALSE(bar->isChooserBusy());
    for (int kind = 0; kind < 5; ++kind) {
        engine::Node* button = chooserButton(kind);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_NEAR(button->getPosition().x, chooserSpot(kind).x, 0.5f) << kind;
        EXPECT_NEAR(button->getPosition().y, chooserSpot(kind).y, 0.5f) << kind;
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    }

    // Bet buttons are ignored while the chooser is out.
    tap(0.6171875f * 1136.0f, 0.0390625f * 640.0f);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 0);

    // A field touch closes it and fires nothing.
    tap(fieldPoint().x, fieldPoint().y);
    EXPECT_FALSE(bar->isChooserOpen());
    EXPECT_TRUE(bar->isChooserBusy());
    stepSeconds(0.8);
    EXPECT_FALSE(bar->isChooserBusy());
    EXPECT_EQ(bar->getChildByTag(GameBottomLayer::DIM_TAG), nullptr);
    for (int kind = 0; kind < 5; ++kind) EXPECT_FALSE(chooserButton(kind)->isVisible());
    EXPECT_EQ(shotsOnField(), 0u);
    EXPECT_EQ(data->gold.getValue(), gold);

    // Closed again: a field touch is a shot.
    tap(fieldPoint().x, fieldPoint().y);
    EXPECT_EQ(shotsOnField(), 1u);
    EXPECT_EQ(data->gold.getValue(), gold - 1);
}

TEST_F(GameBottomLayerTest, ChoosingAWeaponKeepsTheLevelOfTheKindInUseAndResetsItOtherwise) {
    data->weaponOwned = {1, 1, 1, 0, 0};
    startHunt();
    bar->setWeapon(2, 3);
    ASSERT_EQ(bar->getWeaponKind(), 2);

    auto choose = [&](int kind) {
        tapCannon();
        stepSeconds(0.8);
        const Vec2 spot = chooserSpot(kind);
        tap(spot.x, spot.y);
        stepSeconds(0.8);
    };
    choose(2);
    EXPECT_EQ(bar->getWeaponKind(), 2);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 3);
    EXPECT_FALSE(bar->isChooserOpen());

    choose(1);
    EXPECT_EQ(bar->getWeaponKind(), 1);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 0);
    EXPECT_EQ(bar->previousWeaponKind, 2);

    // Kind 3 is not owned: its button shows the lock, is disabled and chooses nothing.
    auto* locked = chooserButton(3);
    auto* icon = dynamic_cast<engine::Sprite*>(locked->getChildByTag(GameBottomLayer::ICON_TAG));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(
        icon->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("weapon_not_own.png")));
    EXPECT_FALSE(locked->isEnabled());
    choose(3);
    EXPECT_EQ(bar->getWeaponKind(), 1);

    // Bought during the hunt: the next notification enables the button and shows the weapon.
    data->weaponOwned[3] = 1;
    data->dataChanged();
    EXPECT_TRUE(locked->isEnabled());
    EXPECT_TRUE(
        icon->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("weapon_icon_3.png")));
}

TEST_F(GameBottomLayerTest, BetButtonsWrapTheLevel) {
    startHunt();
    const Vec2 plus(0.6171875f * 1136.0f, 0.0390625f * 640.0f);
    const Vec2 reduce(0.3828125f * 1136.0f, 0.0390625f * 640.0f);
    tap(reduce.x, reduce.y);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 4);
    tap(plus.x, plus.y);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 0);
    tap(plus.x, plus.y);
    tap(plus.x, plus.y);
    EXPECT_EQ(bar->getWeapon()->getLevel(), 2);
    // Taps on the buttons never reach the field as shots.
    EXPECT_EQ(shotsOnField(), 0u);
}

// Beside the cannon the player reads what the next shot costs, and it follows the bet, the kind
// and the free super shot; a shot takes exactly that.
TEST_F(GameBottomLayerTest, TheFigureBesideTheCannonIsWhatTheNextShotCosts) {
    data->weaponOwned = {1, 1, 1, 1, 0};
    data->gold = 100000u;
    startHunt();
    engine::LabelAtlas* cost = bar->getCostLabel();
    ASSERT_NE(cost, nullptr);
    EXPECT_TRUE(cost->isVisible());
    EXPECT_LT(std::fabs(cost->getPositionX() - bar->getCannonPosition().x), 120.0f) << "beside the cannon";
    const Vec2 plus(0.6171875f * 1136.0f, 0.0390625f * 640.0f);
    const Vec2 reduce(0.3828125f * 1136.0f, 0.0390625f * 640.0f);
    EXPECT_EQ(cost->getString(), "1");
    tap(plus.x, plus.y);
    tap(plus.x, plus.y);
    stepFrames(1);
    EXPECT_EQ(cost->getString(), "3");
    tap(reduce.x, reduce.y);
    stepFrames(1);
    EXPECT_EQ(cost->getString(), "2");
    bar->setWeapon(3, 4);
    stepFrames(1);
    EXPECT_EQ(cost->getString(), "20");
    EXPECT_LE(cost->getBoundingBox().getMaxX(), plus.x - 24.0f) << "clear of the plus button";

    const uint32_t before = data->gold.getValue();
    tap(fieldPoint().x, fieldPoint().y);
    EXPECT_EQ(before - data->gold.getValue(), 20u) << "the shot costs what was shown";

    GameScene::shareScene()->setOnceSuperWeapon();
    stepFrames(1);
    EXPECT_EQ(cost->getString(), "0") << "the prop's super shot is free";
}

TEST_F(GameBottomLayerTest, BackKeyClosesTheOpenPanelOrElseOpensThePause) {
    startHunt();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    QMExitableLayer* shop = QMExitableLayer::create();
    scene->addChild(shop, 1, PANEL_TAG);
    pressBack();
    EXPECT_TRUE(shop->isQuitting());
    stepSeconds(0.6);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);

    data->gold = 4321u;
    pressBack();
    engine::Node* pause = scene->getChildByTag(PANEL_TAG);
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(GameScene::shareScene()->isBarsShown());
    stepSeconds(0.6);
    EXPECT_NEAR(bar->getPositionY(), -0.25f * 640.0f, 0.5f);
    // The pause saved the record: a fresh load sees the gold.
    GameData reloaded;
    reloaded.getNecessaryData();
    EXPECT_EQ(reloaded.gold.getValue(), 4321u);

    // The back key again closes the pause, and the bars come back.
    pressBack();
    stepSeconds(0.6);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
    EXPECT_TRUE(GameScene::shareScene()->isBarsShown());
    EXPECT_NEAR(bar->getPositionY(), 0.0f, 0.5f);
}

TEST_F(GameBottomLayerTest, ThePauseMainButtonLeavesTheHuntForTheMenu) {
    startHunt();
    GameLogic::getInstance()->currentSceneId = SCENE_GAME;
    pressBack();
    auto* pause =
        dynamic_cast<PauseLayer*>(engine::Director::getInstance()->getRunningScene()->getChildByTag(PANEL_TAG));
    ASSERT_NE(pause, nullptr);
    stepSeconds(0.6);
    const engine::Size size = pause->mainButton->getContentSize();
    const Vec2 centre = pause->mainButton->convertToWorldSpace({size.width / 2, size.height / 2});
    tap(centre.x, centre.y);
    stepFrames(2);
    EXPECT_NE(dynamic_cast<MenuScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(GameLogic::getInstance()->currentSceneId, SCENE_MENU);
    // The hunt is gone with its bar, which no longer listens to the record.
    EXPECT_EQ(GameScene::getSharedScene(), nullptr);
    EXPECT_TRUE(GameData::shareData()->getListeners().empty());
}

}  // namespace
