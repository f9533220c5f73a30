#include "ccgamelibs/QMExitableLayer.h"
#include "engine/app/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "menus/StoreLayer.h"
#include "platform/AutoPlayer.h"
#include "platform/DesktopOverlay.h"
#include "progression/GameData.h"
#include "tests/support/HuntHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AutoPlayerTourTest : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        GameData::shareData()->achievements.fill(true);
        scene = runHunt();
        ASSERT_NE(scene, nullptr);
    }
    static engine::Node* panel() {
        return engine::Director::getInstance()->getRunningScene()->getChildByTag(PANEL_TAG);
    }

    GameScene* scene = nullptr;
};

// A dialog over the hunt takes every touch: the bot answers it with one of its buttons, and
// the button's action runs; over a few seeds it says yes and no.
TEST_F(AutoPlayerTourTest, ADialogOverTheHuntIsAnsweredWithOneOfItsButtons) {
    int answers[3] = {};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        int pressed = 0;
        platform::DesktopOverlay::showDialog(
            "Enjoying it?", {{"Review", [&pressed] { pressed = 1; }}, {"Later", [&pressed] { pressed = 2; }}});
        platform::AutoPlayer bot(seed);
        bot.start();
        ASSERT_TRUE(stepUntil(5.0, [this] { return !scene->getChildByTag(platform::DesktopOverlay::DIALOG_TAG); }))
            << "seed " << seed;
        stepFrames(2);
        bot.stop();
        EXPECT_NE(pressed, 0) << "seed " << seed;
        EXPECT_EQ(bot.getOverlaysAnswered(), 1) << "seed " << seed;
        ++answers[pressed];
    }
    EXPECT_GT(answers[1], 0);
    EXPECT_GT(answers[2], 0);
}

// Each dialog the platform shows, over several seeds: which of its buttons the bot may press,
// and which it never does (a link, quitting the game). A dialog with only those is left up;
// the next one shown replaces it.
TEST_F(AutoPlayerTourTest, AnswersEachDialogWithAButtonItMayPressAndCountsTheYeses) {
    struct Case {
        const char* name;
        std::vector<std::string> buttons;
        std::vector<bool> mayPress;
        bool positive;  // the first button is a yes that counts (review, share)
    };
    const Case cases[] = {
        {"review", {"Review", "Later"}, {true, true}, true},
        {"share", {"Share", "Cancel"}, {true, true}, true},
        {"notice", {"OK"}, {true}, false},
        {"update", {"Open", "Later"}, {false, true}, false},
        {"forced update", {"Open", "Quit"}, {false, false}, false},
        {"quit", {"Quit", "Cancel"}, {false, true}, false},
    };
    for (const Case& c : cases) {
        std::vector<int> presses(c.buttons.size(), 0);
        int64_t positives = 0;
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            int pressed = -1;
            std::vector<platform::DesktopOverlay::Button> buttons;
            for (size_t i = 0; i < c.buttons.size(); ++i)
                buttons.push_back({c.buttons[i], [&pressed, i] { pressed = static_cast<int>(i); }});
            platform::DesktopOverlay::showDialog("A question", buttons);
            platform::AutoPlayer bot(seed);
            bot.start();
            const bool answerable = c.mayPress != std::vector<bool>(c.mayPress.size(), false);
            const bool closed = stepUntil(
                4.0, [this] { return scene->getChildByTag(platform::DesktopOverlay::DIALOG_TAG) == nullptr; });
            stepFrames(2);
            bot.stop();
            positives += bot.getPositiveAnswers();
            if (!answerable) {
                EXPECT_FALSE(closed) << c.name;
                EXPECT_EQ(pressed, -1) << c.name;
                EXPECT_EQ(bot.getOverlaysAnswered(), 0) << c.name;
                continue;
            }
            ASSERT_TRUE(closed) << c.name << " seed " << seed;
            ASSERT_GE(pressed, 0) << c.name << " seed " << seed;
            EXPECT_TRUE(c.mayPress[static_cast<size_t>(pressed)])
                << c.name << " pressed " << c.buttons[static_cast<size_t>(pressed)];
            EXPECT_EQ(bot.getOverlaysAnswered(), 1) << c.name << " seed " << seed;
            ++presses[static_cast<size_t>(pressed)];
        }
        EXPECT_EQ(positives, c.positive ? presses[0] : 0) << c.name;
        // Over six seeds a question with two answers gets both.
        if (c.mayPress == std::vector<bool>{true, true}) {
            EXPECT_GT(presses[0], 0) << c.name;
            EXPECT_GT(presses[1], 0) << c.name;
        }
    }
}

// A shop that opens again where the last one was (here: the same panel, as a new one may take
// a freed one's address) is a new visit with a plan of its own.
TEST_F(AutoPlayerTourTest, AShopOpenedAgainAtTheSameAddressIsANewVisit) {
    const engine::RefPtr<StoreLayer> store = StoreLayer::create();
    ASSERT_NE(store, nullptr);
    platform::AutoPlayer bot(3u);
    bot.start();
    for (int visit = 1; visit <= 2; ++visit) {
        scene->addChild(store, 10, PANEL_TAG);
        stepFrames(5);
        EXPECT_EQ(bot.getShopVisits(), visit);
        store->removeFromParent();
        stepFrames(5);
    }
    bot.stop();
}

// A rich player in the shop buys the first weapon it does not own, pays its price, closes the
// shop; the bot's book holds the purchase and matches the record.
TEST_F(AutoPlayerTourTest, TheShopSellsARichPlayerAWeaponAndTheBookMatches) {
    GameData* data = GameData::shareData();
    data->gold = 20000u;
    data->weaponOwned = {1, 0, 0, 0, 0};
    platform::AutoPlayer bot(3u);
    bot.start();
    stepFrames(1);
    scene->getBottomLayer()->goldCallback(nullptr);
    ASSERT_NE(dynamic_cast<StoreLayer*>(panel()), nullptr);
    ASSERT_TRUE(stepUntil(30.0, [] { return panel() == nullptr; })) << "the shop stayed open";
    stepFrames(2);
    bot.stop();
    EXPECT_EQ(data->weaponOwned[1], 1);
    EXPECT_EQ(gold(), 20000 - StoreLayer::WEAPONS[1].price);
    EXPECT_EQ(bot.getShopVisits(), 1);
    EXPECT_EQ(bot.getPurchases(), 1);
    EXPECT_EQ(bot.getLedger().purchases, -StoreLayer::WEAPONS[1].price);
    EXPECT_EQ(bot.getLedger().expected(), gold()) << bot.describeLedger();
}

}  // namespace
