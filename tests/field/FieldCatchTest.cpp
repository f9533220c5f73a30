/*
 * Checks what catches a bird and what a catch pays, on the quiet field that the fixture prepares.
 * Two clocks drive the tests. A direct call of gameLoop runs one tick, in which nets, shots and
 * beams are tested against the birds and finished shots are taken away. stepSeconds runs frames
 * instead, and with them the actions and timers behind opening bonus nets and flying coins. The
 * tick is off the schedule here, so stepping the frames does not test any hits.
 */
#include "field/AnimalItem.h"
#include "field/Bullet.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Light.h"
#include "field/Net.h"

#include "tests/field/FieldFixture.h"

#include "progression/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The tick's tests of nets, shots and beams against birds, and the facade's additions.
class FieldCatchTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        field = runQuietField();
    }

    // Speed 0 keeps the bird at (x, y), so the overlaps worked out in a test still hold when the
    // tick looks at them. The name hides the fixture's longer putBird, which is why the call is
    // qualified.
    AnimalItem* putBird(int kind, float x, float y) {
        return FieldTest::putBird(field, kind, x, y, MOVE_WAY_AXIS, 0, 0);
    }

    // An open net of power `power` at (x, y), ready to be tested.
    Net* openNet(float x, float y, float power) {
        // back() is the net just added, so nothing else may join the list in between. Setting
        // catchReady by hand lets the next tick test the net without waiting for it to open.
        field->addNet(0, 0, x, y, 0.0f);
        Net* net = field->nets.back();
        net->catchReady = true;
        net->netPower = power;
        return net;
    }

    template <typename T>
    [[nodiscard]] int childrenOf() const {
        int n = 0;
        for (engine::Node* child : field->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
        return n;
    }

    GameMainLayer* field = nullptr;
};

TEST_F(FieldCatchTest, OneNetTriesEveryBirdUnderItOnce) {
    Net* net = openNet(500, 300, 100.0f);  // a sure catch for any bird it tries
    const engine::Size size = net->getContentSize();
    ASSERT_GT(size.width, 20);
    // Three birds under the net, one beside it, one whose box only reaches the net from below
    // its position (its box hangs down, away from the net).
    AnimalItem* a = putBird(0, 500, 300);
    AnimalItem* b = putBird(1, 500 - size.width * 0.3f, 300 + size.height * 0.2f);
    AnimalItem* c = putBird(2, 500 + size.width * 0.3f, 300);
    AnimalItem* beside = putBird(3, 500 + size.width, 300);
    // 0.425 is half of the 0.85 by which a net's box is scaled. For a net 100 high the bird would
    // sit at 300 - 42.5 - 1 = 256.5, under the box's bottom edge, and its own box reaches further
    // down from there.
    AnimalItem* below = putBird(4, 500, 300 - size.height * 0.425f - 1);
    field->gameLoop(0.05f);
    EXPECT_TRUE(a->isAnimalDead());
    EXPECT_TRUE(b->isAnimalDead());
    EXPECT_TRUE(c->isAnimalDead());
    EXPECT_FALSE(beside->isAnimalDead());
    EXPECT_FALSE(below->isAnimalDead());
    EXPECT_FALSE(net->catchReady) << "a net tests once";
    // A bird flying under the net later is not tried.
    AnimalItem* late = putBird(5, 500, 300);
    field->gameLoop(0.05f);
    EXPECT_FALSE(late->isAnimalDead());
}

TEST_F(FieldCatchTest, AShotOverTwoBirdsBecomesOneNetAtItsPosition) {
    AnimalItem* a = putBird(6, 600, 400);
    AnimalItem* b = putBird(7, 610, 405);
    // The shot is placed 20 below the first bird because bird boxes hang. Kind 6 is 42 high,
    // scaled by 0.45 and truncated to 18, so its box spans 382 to 400. Kind 7 spans 386 to 405 in
    // the same way.
    field->addBullet(0, 0, 600, 380, 0, 0);
    Bullet* shot = field->bullets.back();
    // The second tick drops the shot from the list and the layer; this reference keeps it readable
    // for the getParent check.
    shot->retain();
    const size_t netsBefore = field->nets.size();
    field->gameLoop(0.05f);
    ASSERT_EQ(field->nets.size(), netsBefore + 1);
    EXPECT_EQ(field->nets.back()->getPosition(), engine::Vec2(600, 380));
    EXPECT_EQ(field->nets.back()->getLocalZOrder(), 3);
    EXPECT_TRUE(shot->finished);
    EXPECT_EQ(shot->getPosition(), engine::Vec2(600, 380)) << "a shot that hit does not move";
    // The hit itself catches nothing. It opens a net, and that net has not tested the birds within
    // the same tick.
    EXPECT_FALSE(a->isAnimalDead());
    EXPECT_FALSE(b->isAnimalDead());
    field->gameLoop(0.05f);
    EXPECT_TRUE(field->bullets.empty()) << "the finished shot is removed";
    EXPECT_EQ(shot->getParent(), nullptr);
    shot->release();
}

TEST_F(FieldCatchTest, ADelayedShotNeitherMovesNorHits) {
    // Same bird and shot position as in the test above, so the delay of 0.5 is what prevents the
    // hit. No frames are stepped, so it cannot run out.
    putBird(6, 600, 400);
    field->addBullet(0, 0, 600, 380, 0, 0.5f);
    field->gameLoop(0.05f);
    EXPECT_EQ(field->bullets.size(), 1u);
    EXPECT_EQ(field->bullets[0]->getPosition(), engine::Vec2(600, 380));
    EXPECT_TRUE(field->nets.empty());
}

TEST_F(FieldCatchTest, LightningCatchesEveryLiveBirdInItsBandButTheGoldenEggBird) {
    // A vertical beam at x = 568: the band is 142 wide on each side, across the whole screen.
    field->addLight(568, 100, 0);
    AnimalItem* inBand = putBird(3, 600, 500);
    AnimalItem* behind = putBird(4, 500, 50);  // behind the mouth
    // Placed on the beam's centre line, so its kind is what spares it, not its position.
    AnimalItem* golden = putBird(GOLDEN_EGG_KIND, 568, 300);
    AnimalItem* outside = putBird(5, 900, 300);
    // Also on the centre line, but y = 700 lies above the 640 high screen. The bird at x = 900
    // fails on width instead: 332 from the beam against 142.
    AnimalItem* offScreen = putBird(6, 568, 700);
    field->gameLoop(0.05f);
    EXPECT_TRUE(inBand->isAnimalDead());
    EXPECT_TRUE(behind->isAnimalDead());
    EXPECT_FALSE(golden->isAnimalDead());
    EXPECT_FALSE(outside->isAnimalDead());
    EXPECT_FALSE(offScreen->isAnimalDead());
    EXPECT_FALSE(field->lights[0]->strikeReady);
    // It strikes once.
    AnimalItem* late = putBird(7, 568, 300);
    field->gameLoop(0.05f);
    EXPECT_FALSE(late->isAnimalDead());
}

TEST_F(FieldCatchTest, TreasureBirdThrowsCoinsAtEveryNet) {
    GameData::shareData()->gold = 1000000000;  // keep it free
    struct Case {
        float power;
        int drops, worth;
    };
    // The stronger net brings more coins and dearer ones: 16 x 1 = 16 in all against 20 x 4 = 80.
    const Case cases[] = {{3.2f, 16, 1}, {17.25f, 20, 4}};
    for (const Case& c : cases) {
        // Coins left from the previous case would be counted again. The loop walks a copy because
        // removeFromParent changes the child list.
        for (engine::Node* child : std::vector<engine::Node*>(field->getChildren())) {
            if (dynamic_cast<FlyCoin*>(child)) child->removeFromParent();
        }
        clearBirds(field);
        AnimalItem* treasure = putBird(TREASURE_KIND, 568, 320);
        treasure->catchByNet(c.power);
        ASSERT_FALSE(treasure->isAnimalDead());
        int coins = 0;
        for (engine::Node* child : field->getChildren()) {
            if (auto* coin = dynamic_cast<FlyCoin*>(child)) {
                ++coins;
                EXPECT_EQ(coin->value, c.worth);
                EXPECT_LE(std::abs(coin->getPositionX() - 568), 80);
                EXPECT_LE(std::abs(coin->getPositionY() - 320), 80);
            }
        }
        EXPECT_EQ(coins, c.drops) << "power " << c.power;
    }
}

TEST_F(FieldCatchTest, BonusNetsOpenOneAfterAnotherOverTheMiddleOfTheField) {
    GameScene::shareScene()->addNetByCount(30);
    ASSERT_EQ(field->nets.size(), 30u);
    const std::vector<Net*> nets = field->nets.pointers();
    for (Net* net : nets) {
        EXPECT_EQ(net->kind, GameData::shareData()->bonusNetKind);
        EXPECT_EQ(net->level, 3);
        // On the 1136 x 640 field this allows x from 113.6 up to 1022.4 and y from 128 up to 512,
        // upper ends excluded.
        EXPECT_GE(net->getPositionX(), 1136 * 0.1f);
        EXPECT_LT(net->getPositionX(), 1136 * 0.9f);
        EXPECT_GE(net->getPositionY(), 640 * 0.2f);
        EXPECT_LT(net->getPositionY(), 640 * 0.8f);
    }
    auto opened = [&nets] { return std::count_if(nets.begin(), nets.end(), [](Net* n) { return n->opened; }); };
    stepSeconds(0.04);
    // The counts fit one opening each 0.1 s from the start: at 1.04 s those due at 0, 0.1 and so
    // on to 1.0 make 11. The odd 0.04 keeps both readings away from the moment a net opens.
    EXPECT_EQ(opened(), 1);
    stepSeconds(1.0);
    EXPECT_EQ(opened(), 11);
}

TEST_F(FieldCatchTest, CatchRewardSendsOneCoinPerMultiplierAndCreditsOnLanding) {
    GameData* data = GameData::shareData();
    data->goldMultiplier = 2;
    const unsigned goldBefore = data->gold.getValue();
    AnimalItem* bird = putBird(8, 600, 400);  // value 40
    bird->catchAction(false);
    stepSeconds(1.25);
    EXPECT_EQ(childrenOf<FlyCoin>(), 2);
    EXPECT_EQ(data->caughtTotal, 1);
    // The coins are still in the air, so nothing is credited yet. Once they land, value 40 times
    // multiplier 2 adds 80.
    EXPECT_EQ(data->gold.getValue(), goldBefore);
    stepSeconds(2.0);
    EXPECT_EQ(childrenOf<FlyCoin>(), 0);
    EXPECT_EQ(data->gold.getValue(), goldBefore + 80);
}

}  // namespace
