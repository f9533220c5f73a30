#include "ccgamelibs/QMExitableLayer.h"
#include "engine/app/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GoldenEgg.h"
#include "hud/GoldenEggsLayer.h"
#include "progression/GameData.h"
#include "progression/RecordAutosave.h"
#include "shell/AppDelegate.h"
#include "tests/support/HuntHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GoldenEggsLayerTest : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        openOverAHunt();
    }
    // A hunt with the egg game open over it; table tests call it again after a case has left.
    void openOverAHunt() {
        scene = runHunt();
        ASSERT_NE(scene, nullptr);
        game = GoldenEggsLayer::showEggLayer();
        ASSERT_NE(game, nullptr);
    }
    // The middle of an egg's picture, in world space.
    static engine::Vec2 eggPoint(GoldenEgg* egg) {
        const engine::Size size = egg->getEggSprite()->getContentSize();
        return egg->convertToWorldSpace(engine::Vec2(0.0f, 0.5f * size.height));
    }
    static void tapAt(const engine::Vec2& p) {
        tap(p.x, p.y);
        stepFrames(1);
    }
    [[nodiscard]] bool isOpen() const { return GoldenEggsLayer::getOpenLayer() == game; }
    [[nodiscard]] size_t coinsInFlight() const {
        size_t n = 0;
        for (engine::Node* child : scene->getMainLayer()->getChildren())
            if (dynamic_cast<FlyCoin*>(child)) ++n;
        return n;
    }

    GameScene* scene = nullptr;
    GoldenEggsLayer* game = nullptr;
};

TEST_F(GoldenEggsLayerTest, FourEggsOnACentredStripEachHidingFiftyToTwoHundred) {
    engine::LayerColor* strip = game->getStrip();
    const engine::Size size = strip->getContentSize();
    // The strip grows by a different factor each way: 800 becomes 887.5 wide and 190 becomes about
    // 281.04 high.
    EXPECT_FLOAT_EQ(size.width, 800.0f * 1136.0f / 1024.0f);
    EXPECT_FLOAT_EQ(size.height, 190.0f * 1136.0f / 768.0f);
    const engine::Vec2 centre = strip->convertToWorldSpace(engine::Vec2(0.5f * size.width, 0.5f * size.height));
    EXPECT_NEAR(centre.x, 568.0f, 0.01f);
    EXPECT_NEAR(centre.y, 224.0f, 0.01f);
    ASSERT_EQ(game->getEggs().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        GoldenEgg* egg = game->getEggs()[i];
        // Four eggs split the width into fifths: on a strip 887.5 wide they stand at 177.5, 355,
        // 532.5 and 710.
        EXPECT_FLOAT_EQ(egg->getPositionX(), 0.2f * static_cast<float>(i + 1) * size.width);
        const int reward = egg->getReward();
        EXPECT_TRUE(reward == 50 || reward == 100 || reward == 150 || reward == 200) << reward;
        EXPECT_TRUE(egg->isSelectable());
        EXPECT_FALSE(egg->getGoldSprite()->isVisible());
    }
}

// The game played through: pick, swing and opening ignore touches, the amount shown is the
// amount paid (as two coins under double reward), and nothing reaches the field meanwhile.
TEST_F(GoldenEggsLayerTest, TheGoldPaidIsTheAmountShownAndNoTouchReachesTheField) {
    for (int multiplier : {1, 2}) {
        SCOPED_TRACE(multiplier);
        GameData::shareData()->goldMultiplier = multiplier;
        if (multiplier == 2) {
            game = GoldenEggsLayer::showEggLayer();
            ASSERT_NE(game, nullptr);
        }
        const int64_t goldBefore = gold();
        // Between two eggs: nothing happens and the field gets no shot.
        GoldenEgg* first = game->getEggs()[0];
        GoldenEgg* second = game->getEggs()[1];
        tapAt((eggPoint(first) + eggPoint(second)) * 0.5f);
        // A tap may release the layer: it is read only while it is still open.
        ASSERT_TRUE(isOpen());
        EXPECT_TRUE(game->isChoosing());

        tapAt(eggPoint(second));
        EXPECT_FALSE(game->isChoosing());
        EXPECT_EQ(game->getPickedEgg(), second);
        EXPECT_EQ(game->getRewardGold(), second->getReward());
        // During the swing and the opening another egg, the field and the close tap do nothing.
        for (double wait : {0.1, 0.5, 1.0}) {
            stepSeconds(wait);
            tapAt(eggPoint(first));
            tapAt(engine::Vec2(900.0f, 500.0f));
            // Were the game released by these taps, its eggs went with it: nothing more is read.
            ASSERT_TRUE(isOpen());
            EXPECT_EQ(game->getPickedEgg(), second);
            EXPECT_TRUE(first->isSelectable());
        }
        EXPECT_TRUE(scene->getMainLayer()->bullets.empty());
        EXPECT_EQ(gold(), goldBefore);
        stepSeconds(0.5);
        ASSERT_TRUE(game->isOpened());
        auto* amount = dynamic_cast<engine::LabelAtlas*>(second->getChildByTag(GoldenEgg::AMOUNT_TAG));
        ASSERT_NE(amount, nullptr);
        EXPECT_TRUE(second->getGoldSprite()->isVisible());
        const int shown = std::stoi(amount->getString());
        EXPECT_EQ(shown, second->getReward());

        tapAt(engine::Vec2(900.0f, 500.0f));
        EXPECT_EQ(GoldenEggsLayer::getOpenLayer(), nullptr);
        EXPECT_EQ(coinsInFlight(), static_cast<size_t>(multiplier));
        stepSeconds(3.0);
        EXPECT_EQ(gold(), goldBefore + static_cast<int64_t>(shown) * multiplier);
        EXPECT_TRUE(scene->getMainLayer()->bullets.empty());
    }
}

TEST_F(GoldenEggsLayerTest, OfTwoEggsUnderOneTouchTheEarlierInTheStripWins) {
    GoldenEgg* first = game->getEggs()[0];
    GoldenEgg* third = game->getEggs()[2];
    // The third egg is drawn over the first.
    third->setPosition(first->getPosition());
    tapAt(eggPoint(first));
    EXPECT_EQ(game->getPickedEgg(), first);
}

TEST_F(GoldenEggsLayerTest, TheBackKeyIsIgnoredWhileTheGameIsOpen) {
    pressBack();
    stepFrames(2);
    // The panel would hang on the running scene under this tag if the key had got past the game.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildByTag(PANEL_TAG), nullptr);
    EXPECT_TRUE(isOpen());
}

// Leaving the hunt with the game open loses nothing: the picked egg's gold is paid at once, or
// the unpicked egg comes back; either way the record on disk has it.
TEST_F(GoldenEggsLayerTest, LeavingMidGameLosesNeitherTheEggNorItsGold) {
    struct Case {
        const char* name;
        int pickAfter;  // -1: leave before picking; else seconds of opening before leaving
        int multiplier;
    };
    for (const Case& c : {Case{"unpicked", -1, 1}, Case{"swinging", 0, 1}, Case{"opened", 2, 2}}) {
        SCOPED_TRACE(c.name);
        if (!game) {
            ASSERT_NO_FATAL_FAILURE(openOverAHunt());
        }
        GameData* data = GameData::shareData();
        data->goldMultiplier = c.multiplier;
        data->eggCount = 3;
        const int64_t goldBefore = gold();
        int reward = 0;
        if (c.pickAfter >= 0) {
            GoldenEgg* egg = game->getEggs()[3];
            reward = egg->getReward();
            tapAt(eggPoint(egg));
            stepSeconds(c.pickAfter);
        }
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        GameScene::releaseScene();
        stepFrames(2);
        game = nullptr;
        EXPECT_EQ(gold(), goldBefore + static_cast<int64_t>(reward) * c.multiplier);
        EXPECT_EQ(data->eggCount, c.pickAfter < 0 ? 4 : 3);
        sandbox->restart();
        GameData::releaseData();
        EXPECT_EQ(gold(), goldBefore + static_cast<int64_t>(reward) * c.multiplier);
        EXPECT_EQ(GameData::shareData()->eggCount, c.pickAfter < 0 ? 4 : 3);
    }
}

struct Stored {
    int32_t eggs = 0;
    int64_t gold = 0;
};
// The record as the next start would load it: the settings file read afresh.
Stored recordOnDisk(SettingsSandbox& sandbox) {
    sandbox.restart();
    GameData loaded;
    loaded.getNecessaryData();
    return {.eggs = loaded.eggCount, .gold = static_cast<int64_t>(loaded.gold.getValue())};
}

// A save while the game is open (the background save, the autosave) stores the record as
// settling would leave it: the egg given back before one is picked, the picked egg's gold
// after. Finishing the game afterwards pays once, not twice.
TEST_F(GoldenEggsLayerTest, EverySavePointWhileTheGameIsOpenStoresTheEggOrItsGold) {
    struct Case {
        const char* name;
        double pickAfter;  // < 0: saved before picking; else seconds after the pick
        int multiplier;
        bool background;  // the background save; else the autosave
    };
    for (const Case& c : {Case{"unpicked, background", -1, 1, true}, Case{"unpicked, autosave", -1, 1, false},
                          Case{"swinging, autosave", 0.1, 1, false}, Case{"opened, background", 2.5, 2, true},
                          Case{"opened, autosave", 2.5, 1, false}}) {
        SCOPED_TRACE(c.name);
        if (!game) {
            ASSERT_NO_FATAL_FAILURE(openOverAHunt());
        }
        GameData* data = GameData::shareData();
        data->goldMultiplier = c.multiplier;
        data->eggCount = 2;  // after the button took the game's egg
        const int64_t goldBefore = gold();
        int64_t owedGold = 0;
        if (c.pickAfter >= 0) {
            GoldenEgg* egg = game->getEggs()[1];
            owedGold = int64_t{egg->getReward()} * c.multiplier;
            tapAt(eggPoint(egg));
            stepSeconds(c.pickAfter);
        }
        if (c.background) {
            AppDelegate::applicationDidEnterBackground();
            AppDelegate::applicationWillEnterForeground();
        } else {
            RecordAutosave::setInterval(0.5f);
            RecordAutosave::start();
            stepSeconds(0.6);
            RecordAutosave::stop();
            RecordAutosave::setInterval(RecordAutosave::INTERVAL_SECONDS);
        }
        ASSERT_TRUE(isOpen());
        const Stored saved = recordOnDisk(*sandbox);
        EXPECT_EQ(saved.eggs, c.pickAfter < 0 ? 3 : 2);
        EXPECT_EQ(saved.gold, goldBefore + owedGold);
        // Memory still holds the game as it is: nothing paid yet.
        EXPECT_EQ(gold(), goldBefore);
        EXPECT_EQ(data->eggCount, 2);

        // The game ends as the player ends it: the egg left unpicked comes back once, the
        // opened egg's coins land once.
        if (c.pickAfter < 0) {
            engine::Director::getInstance()->replaceScene(engine::Scene::create());
            GameScene::releaseScene();
            stepFrames(2);
        } else {
            ASSERT_TRUE(stepUntil(3.0, [&] { return game->isOpened(); }));
            tapAt(engine::Vec2(900.0f, 500.0f));
            stepSeconds(3.0);
        }
        game = nullptr;
        AppDelegate::applicationDidEnterBackground();
        AppDelegate::applicationWillEnterForeground();
        EXPECT_EQ(gold(), goldBefore + owedGold);
        EXPECT_EQ(data->eggCount, c.pickAfter < 0 ? 3 : 2);
        const Stored settled = recordOnDisk(*sandbox);
        EXPECT_EQ(settled.eggs, data->eggCount);
        EXPECT_EQ(settled.gold, gold());
        if (c.pickAfter >= 0) {
            engine::Director::getInstance()->replaceScene(engine::Scene::create());
            GameScene::releaseScene();
            stepFrames(2);
        }
    }
}

}  // namespace
