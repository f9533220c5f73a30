/*
 * Checks the effects that follow a catch: coins flying to the gold counter, a number that rises
 * and fades, and an egg flying to its button. The tests add an effect to the running scene, step
 * time around an expected moment and compare state, reading gold and power from the shared
 * GameData record and sounds from the fixture's log. Finished effects leave their parent, so a
 * test that inspects one afterwards retains it first and releases it at the end.
 */
#include "tests/field/WeaponFixture.h"

#include "field/FloatNum.h"
#include "field/FlyCoin.h"
#include "field/FlyEgg.h"
#include "field/ParticleGold.h"
#include "progression/GameData.h"

#include "engine/app/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace {

// Covers the flight alone, at 1000 units a second; callers add the fixed one-second wait. From
// (568, 400) to the target (133.125, 41.67) is about 563 units, so 0.563 s.
double flightSeconds(const engine::Vec2& from) {
    engine::Vec2 to = FlyCoin::getTarget();
    return std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y) / 1000.0;
}

}  // namespace

class RewardEffectTest : public WeaponFixture {};

TEST_F(RewardEffectTest, CoinsCreditGoldAndPowerOnlyWhenTheyLand) {
    setGold(1000);
    GameData::shareData()->power = 0;
    // A doubled catch of a value-40 bird: two coins, the second 20 right and 50 up.
    const engine::Vec2 catchPoint{568.0f, 400.0f};
    const engine::Vec2 second = catchPoint + engine::Vec2{20.0f, 50.0f};
    FlyCoin* first = FlyCoin::create(catchPoint, 40, false);
    FlyCoin* other = FlyCoin::create(second, 40, false);
    ASSERT_TRUE(first && other);
    // The coin leaves its parent on landing, so this reference keeps the pointer valid for the
    // later checks.
    first->retain();
    other->retain();
    scene->addChild(first, 4);
    scene->addChild(other, 4);
    EXPECT_EQ(FlyCoin::getTarget(), (engine::Vec2{1136.0f * 0.1171875f, 640.0f * 0.065104164f}));

    const double landFirst = 1.0 + flightSeconds(catchPoint);
    const double landSecond = 1.0 + flightSeconds(second);
    ASSERT_LT(landFirst, landSecond);
    // The landings are due at about 1.563 s and 1.611 s. Stopping 0.03 s before the first and then
    // 0.03 s after it leaves the second about 0.018 s short, so one coin's credit is seen alone.
    stepSeconds(landFirst - 0.03);
    EXPECT_FALSE(first->arrived);
    EXPECT_EQ(gold(), 1000u);
    EXPECT_EQ(GameData::shareData()->power, 0);
    EXPECT_EQ(soundCount("sound/effect_gettingcoin.mp3"), 0);

    stepSeconds(0.06);
    EXPECT_TRUE(first->arrived);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(gold(), 1040u);
    EXPECT_EQ(GameData::shareData()->power, 40);

    stepSeconds(landSecond - landFirst + 0.04);
    EXPECT_TRUE(other->arrived);
    EXPECT_EQ(gold(), 1080u);
    EXPECT_EQ(GameData::shareData()->power, 80);
    EXPECT_EQ(soundCount("sound/effect_gettingcoin.mp3"), 2);
    first->release();
    other->release();
}

TEST_F(RewardEffectTest, CoinAtTheCounterStillWaitsOneSecond) {
    setGold(10);
    // Starting on the target makes the distance zero, so 0.98 s and 1.02 s bracket the bare wait.
    FlyCoin* coin = FlyCoin::create(FlyCoin::getTarget(), 5, false);
    ASSERT_TRUE(coin);
    coin->retain();
    scene->addChild(coin, 4);
    EXPECT_EQ(coin->getChildrenCount(), 2u);  // the spinning coin and its trail
    EXPECT_TRUE(dynamic_cast<ParticleGold*>(coin->getChildren()[1]));
    stepSeconds(0.98);
    EXPECT_FALSE(coin->arrived);
    stepSeconds(0.04);
    EXPECT_TRUE(coin->arrived);
    EXPECT_EQ(gold(), 15u);
    coin->release();
}

TEST_F(RewardEffectTest, ShowOnlyCoinCreditsNothing) {
    setGold(10);
    // A non-zero start shows that the coin neither adds to power nor resets it.
    GameData::shareData()->power = 7;
    FlyCoin* coin = FlyCoin::create({300.0f, 300.0f}, 50, true);
    coin->retain();
    scene->addChild(coin, 4);
    stepSeconds(3.0);
    EXPECT_TRUE(coin->arrived);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(gold(), 10u);
    EXPECT_EQ(GameData::shareData()->power, 7);
    EXPECT_EQ(soundCount("sound/effect_gettingcoin.mp3"), 1);
    coin->release();
}

TEST_F(RewardEffectTest, CoinsInTheAirAreLostWhenTheHuntGoes) {
    setGold(100);
    GameData::shareData()->power = 0;
    // Removed with the field layer that holds it.
    engine::Layer* fieldLayer = engine::Layer::create();
    scene->addChild(fieldLayer);
    // No pointer is kept, because the coin may go with its layer. Half a second is still inside
    // the wait, so it cannot have landed.
    fieldLayer->addChild(FlyCoin::create({500.0f, 500.0f}, 30, false), 4);
    stepSeconds(0.5);
    fieldLayer->removeFromParent();

    // Gone with a scene that is replaced.
    scene->addChild(FlyCoin::create({600.0f, 500.0f}, 30, false), 4);
    stepSeconds(0.5);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Outlasts the remaining wait and the flight, so a credit still pending for either coin would
    // show.
    stepSeconds(3.0);
    EXPECT_EQ(gold(), 100u);
    EXPECT_EQ(GameData::shareData()->power, 0);
    EXPECT_EQ(soundCount("sound/effect_gettingcoin.mp3"), 0);
}

// Readable while it rises: fully opaque for the first half, faded out over the second.
TEST_F(RewardEffectTest, FloatingNumberRisesStaysOpaqueForHalfItsTimeThenFadesAndGoes) {
    FloatNum* number = FloatNum::create(80, 2.0f);
    ASSERT_TRUE(number);
    number->retain();
    number->setPosition(608.0f, 400.0f);
    scene->addChild(number);
    ASSERT_EQ(number->getChildrenCount(), 2u);
    auto* digits = dynamic_cast<engine::LabelAtlas*>(number->getChildren()[0]);
    auto* times = dynamic_cast<engine::Sprite*>(number->getChildren()[1]);
    ASSERT_TRUE(digits && times);
    EXPECT_EQ(digits->getString(), "80");
    // The digits are anchored at their left edge and the sign at its right edge, so a longer
    // number extends away from the sign.
    EXPECT_EQ(digits->getAnchorPoint(), (engine::Vec2{0.0f, 0.5f}));
    EXPECT_EQ(times->getAnchorPoint(), (engine::Vec2{1.0f, 0.5f}));
    EXPECT_EQ(times->getPosition(), (engine::Vec2{-5.0f, 0.0f}));

    stepSeconds(0.9);
    // A steady rise of 80 units in 2 s gives 400 + 80 * 0.45 = 436.
    EXPECT_NEAR(number->getPositionY(), 436.0f, 1.0f);
    EXPECT_EQ(number->getOpacity(), 255);
    EXPECT_EQ(digits->getDisplayedOpacity(), 255);
    stepSeconds(0.6);
    // At 1.5 s the one-second fade is half done, 255 / 2 = 127.5. The digits must show the same
    // value, so the node's opacity has to reach its children.
    EXPECT_NEAR(number->getOpacity(), 128, 3);
    EXPECT_NEAR(digits->getDisplayedOpacity(), 128, 3);
    EXPECT_EQ(number->getParent(), scene);

    stepSeconds(0.54);
    EXPECT_EQ(number->getParent(), nullptr);
    EXPECT_EQ(number->getChildrenCount(), 0u);
    EXPECT_NEAR(number->getPositionY(), 480.0f, 1e-3);
    number->release();
}

TEST_F(RewardEffectTest, EggSwellsJumpsAndLandsOnTheEggButton) {
    const engine::Vec2 from{700.0f, 400.0f};
    FlyEgg* egg = FlyEgg::create(from);
    ASSERT_TRUE(egg);
    egg->retain();
    scene->addChild(egg, 4);
    EXPECT_FLOAT_EQ(egg->getSprite()->getScale(), 0.3f);
    engine::Vec2 to = FlyEgg::getTarget();
    EXPECT_EQ(to, (engine::Vec2{1136.0f * 0.068359375f, 640.0f * 0.390625f}));
    stepSeconds(0.4);
    EXPECT_NEAR(egg->getScale(), 1.8f, 1e-3);
    stepSeconds(0.8);  // swelling and two jumps in place are over
    EXPECT_NEAR(egg->getPositionX(), from.x, 1e-3);
    EXPECT_NEAR(egg->getPositionY(), from.y, 1e-3);
    // From (700, 400) to (77.66, 250) is about 640 units, so the egg is due 0.64 s after its
    // jumps.
    const double flight = std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y) / 1000.0;
    stepSeconds(flight - 0.03);
    EXPECT_FALSE(egg->arrived);
    stepSeconds(0.06);
    EXPECT_TRUE(egg->arrived);
    EXPECT_EQ(egg->getParent(), nullptr);
    EXPECT_EQ(soundCount("sound/effect_egg.wav"), 1);
    egg->release();
}
