/*
 * Checks the cannon from touch to shot: cost, experience, aim, cool-down, level changes, and what
 * reaches the field. Every weapon sits at one fixed pivot on the real hunting scene, so bullets
 * and lights are read from the main layer's lists while gold and experience come from the shared
 * record. A test typically sets the gold, places a weapon, fires, and steps past the cool-down
 * before the next touch. Refused touches matter as much as accepted ones, since they must leave
 * gold and experience alone.
 */
#include "tests/field/WeaponFixture.h"

#include "field/Bullet.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Light.h"
#include "field/ParticleChangeWeapon.h"
#include "field/SingleShotWeapon.h"
#include "field/SpreadShotWeapon.h"
#include "field/SuperWeapon.h"
#include "field/WeaponTable.h"
#include "hud/GameTopLayer.h"
#include "progression/GameData.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <vector>

namespace {

// Half of the 1136 unit screen width, so the cannon stands at the bottom centre.
constexpr float PIVOT_X = 568.0f;
constexpr float PIVOT_Y = 40.0f;

// Kind 1 sends three shots one after another and kind 3 sends three at once, 30 degrees apart.
// Anything outside 0 to 3 gives the super weapon, which is why the tests may cast place(4) to
// SuperWeapon.
Weapon* makeWeapon(int kind) {
    switch (kind) {
        case 0: return SingleShotWeapon::create(0, 1);
        case 1: return SingleShotWeapon::create(1, 3);
        case 2: return SingleShotWeapon::create(2, 1);
        case 3: return SpreadShotWeapon::create(3, 3, 30.0f);
        default: return SuperWeapon::create(4);
    }
}

}  // namespace

// The cannon on the real hunting scene (its spawner held back), so the shots and beams it asks
// for land in the field's lists.
class WeaponTest : public WeaponFixture {
protected:
    // The hunting scene is built after the base SetUp because it needs the sheets and the fresh
    // record. birdCount is set before the scene runs its first frame, so the spawner gets no
    // chance to act.
    void SetUp() override {
        WeaponFixture::SetUp();
        GameScene* hunt = GameScene::shareScene();
        ASSERT_TRUE(hunt);
        field = hunt->getMainLayer();
        field->birdCount = 45;
        engine::Director::getInstance()->replaceScene(hunt);
        // Gives the director a frame to switch scenes before weapons are added.
        stepFrames(1);
        // Redirects the fixture's pointer, so place() adds weapons to the hunting scene and not to
        // the empty one it replaced.
        scene = hunt;
    }
    void TearDown() override {
        // The shared scene goes while the engine and the resources are still in place; field and
        // scene must not be used after this.
        GameScene::releaseScene();
        WeaponFixture::TearDown();
    }
    Weapon* place(int kind) {
        Weapon* weapon = makeWeapon(kind);
        EXPECT_TRUE(weapon);
        weapon->setPosition(PIVOT_X, PIVOT_Y);
        scene->addChild(weapon, 5);
        return weapon;
    }
    static int experience() { return GameData::shareData()->experience; }

    // Belongs to the hunting scene; it is borrowed here and not released.
    GameMainLayer* field = nullptr;
};

TEST_F(WeaponTest, EveryTouchCostsTheTableAndEarnsTheSameExperience) {
    setGold(100000);
    for (int kind = 0; kind < 4; ++kind) {
        Weapon* weapon = place(kind);
        for (int level = 0; level < 5; ++level) {
            weapon->setLevel(level);
            unsigned before = gold();
            // Gold and experience are read right before and right after fire() with no frame
            // between, so nothing else on the scene can change them.
            int experienceBefore = experience();
            ASSERT_TRUE(weapon->fire(PIVOT_X + 100.0f, 500.0f)) << kind << "/" << level;
            // Kind 2 at level 3, for example, costs 3 * 4 = 12.
            int cost = (kind + 1) * (level + 1);
            EXPECT_EQ(WeaponTable::cost(kind, level), cost);
            EXPECT_EQ(before - gold(), static_cast<unsigned>(cost)) << kind << "/" << level;
            EXPECT_EQ(experience() - experienceBefore, cost) << kind << "/" << level;
            // Outlasts the longest cool-down of these four kinds, 0.7 s for kind 1.
            stepSeconds(1.0);
        }
        weapon->removeFromParent();
    }
    EXPECT_EQ(WeaponTable::cost(3, 4), 20);

    Weapon* super = place(4);
    unsigned before = gold();
    ASSERT_TRUE(super->fire(PIVOT_X, 500.0f));
    EXPECT_EQ(before - gold(), 300u);
    EXPECT_EQ(WeaponTable::cost(4, 0), 300);
    // Level 1 of the super weapon is the free, once-only shot.
    EXPECT_EQ(WeaponTable::cost(4, 1), 0);
}

TEST_F(WeaponTest, BarrelTurnsTowardTheTouchIntoTheUpperHalfOnly) {
    setGold(100000);
    Weapon* weapon = place(0);
    struct Case {
        float dx, dy, rotation;
    };
    const Case cases[] = {
        {0.0f, 300.0f, 0.0f},       // straight up
        {100.0f, 100.0f, 45.0f},    // up to the right: clockwise
        {-100.0f, 100.0f, -45.0f},  // up to the left
        {300.0f, 0.0f, 90.0f},      // level to the right
        {-300.0f, 0.0f, -90.0f},    // level to the left (a heading of -0 is still leftward)
        {100.0f, -100.0f, -45.0f},  // below to the right: the upper half only
    };
    for (const Case& c : cases) {
        // The result is ignored on purpose: the last touch lies below the muzzle and is refused,
        // yet it still turns the barrel. Its -45 is what atan(100 / -100) gives, the opposite
        // direction through the pivot and not 135.
        weapon->fire(PIVOT_X + c.dx, PIVOT_Y + c.dy);
        EXPECT_NEAR(weapon->getBarrel()->getRotation(), c.rotation, 1e-4) << c.dx << "," << c.dy;
        stepSeconds(0.4);
    }
    // A touch on the pivot itself keeps the last direction.
    weapon->fire(PIVOT_X, PIVOT_Y);
    // At zero distance there is no direction to compute, so the barrel stays at the -45 left by
    // the last case.
    EXPECT_NEAR(weapon->getBarrel()->getRotation(), -45.0f, 1e-4);
}

TEST_F(WeaponTest, RefusedTouchesChargeNothingAndPlayNothing) {
    setGold(1000);
    Weapon* weapon = place(0);
    weapon->setLevel(2);
    stepSeconds(0.3);  // the new barrel has grown back to full size
    // Placed after setLevel() so that the log covers the touches alone.
    clearSounds();
    int experienceBefore = experience();

    // Below the muzzle (the muzzle of the upright barrel is 40 above the pivot).
    float muzzleY = weapon->getMuzzle().y;
    // The barrel is 80 high and turns about its middle, so its tip is 80 / 2 = 40 from the pivot.
    EXPECT_FLOAT_EQ(muzzleY, PIVOT_Y + 40.0f);
    EXPECT_FALSE(weapon->fire(PIVOT_X, muzzleY - 1.0f));
    EXPECT_EQ(gold(), 1000u);
    EXPECT_EQ(experience(), experienceBefore);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(field->bullets.empty());

    // A kind-0 shot, then a touch 250 ms later (refused) and one 300 ms after the shot (fired).
    ASSERT_TRUE(weapon->fire(PIVOT_X, 400.0f));
    EXPECT_EQ(gold(), 997u);
    EXPECT_EQ(soundCount("sound/effect_fire.mp3"), 1);
    stepSeconds(0.25);
    EXPECT_FALSE(weapon->fire(PIVOT_X, 400.0f));
    EXPECT_EQ(gold(), 997u);
    EXPECT_EQ(experience(), experienceBefore + 3);
    EXPECT_EQ(soundCount("sound/effect_fire.mp3"), 1);
    // Firing exactly 0.3 s after the shot shows that the refused touch at 0.25 s did not restart
    // the cool-down.
    stepSeconds(0.05);
    EXPECT_TRUE(weapon->fire(PIVOT_X, 400.0f));
    EXPECT_EQ(gold(), 994u);
    EXPECT_EQ(soundCount("sound/effect_fire.mp3"), 2);
}

TEST_F(WeaponTest, CoolDownsByKind) {
    setGold(100000);
    struct Case {
        int kind;
        double refusedAfter, firedAfter;
    };
    // Each pair is one 0.02 s frame apart, which pins the cool-down to the frame: kind 1 refuses
    // at 0.68 s and fires at 0.70 s.
    const Case cases[] = {{0, 0.28, 0.30}, {1, 0.68, 0.70}, {2, 0.28, 0.30}, {3, 0.28, 0.30}, {4, 1.98, 2.0}};
    for (const Case& c : cases) {
        Weapon* weapon = place(c.kind);
        ASSERT_TRUE(weapon->fire(PIVOT_X, 500.0f)) << c.kind;
        stepSeconds(c.refusedAfter);
        unsigned before = gold();
        EXPECT_FALSE(weapon->fire(PIVOT_X, 500.0f)) << c.kind;
        EXPECT_EQ(gold(), before);
        stepSeconds(c.firedAfter - c.refusedAfter);
        EXPECT_TRUE(weapon->fire(PIVOT_X, 500.0f)) << c.kind;
        // Lets the second shot play out, including the super weapon's 2 s, before its weapon is
        // removed.
        stepSeconds(2.5);
        weapon->removeFromParent();
    }
}

TEST_F(WeaponTest, WithoutGoldNothingFiresAndTheBetFallsToZero) {
    setGold(3);
    Weapon* weapon = place(0);
    weapon->setLevel(3);  // costs 4
    clearSounds();
    EXPECT_FALSE(weapon->fire(PIVOT_X, 500.0f));
    EXPECT_EQ(gold(), 3u);
    // The level drops straight to 0, not to the highest affordable one: 3 gold would still pay for
    // level 2.
    EXPECT_EQ(weapon->getLevel(), 0);
    EXPECT_EQ(soundCount("sound/effect_no_bullet.wav"), 1);
    EXPECT_EQ(soundCount("sound/effect_fire.mp3"), 0);
    EXPECT_TRUE(field->bullets.empty());
}

TEST_F(WeaponTest, LevelsWrapBothWaysAndEveryChangeFlashes) {
    Weapon* weapon = place(2);
    weapon->setLevel(4);
    weapon->levelUp();
    EXPECT_EQ(weapon->getLevel(), 0);
    weapon->levelDow();
    EXPECT_EQ(weapon->getLevel(), 4);
    weapon->levelDow();
    EXPECT_EQ(weapon->getLevel(), 3);
    int flashes = 0;
    for (engine::Node* child : weapon->getChildren()) flashes += dynamic_cast<ParticleChangeWeapon*>(child) ? 1 : 0;
    // One flash for setLevel(4) and one for each of the three steps after it. No time has passed,
    // so none has finished yet.
    EXPECT_EQ(flashes, 4);
    // A level change shrinks the new barrel to nothing and lets it grow back within 0.22 s.
    EXPECT_FLOAT_EQ(weapon->getBarrel()->getScale(), 0.0f);
    stepSeconds(0.22);
    EXPECT_FLOAT_EQ(weapon->getBarrel()->getScale(), 1.0f);

    auto* super = static_cast<SuperWeapon*>(place(4));
    super->levelUp();
    EXPECT_EQ(super->getLevel(), 0);
    super->levelDow();
    // The super weapon does not wrap, so stepping cannot reach its free level 1.
    EXPECT_EQ(super->getLevel(), 0);
}

TEST_F(WeaponTest, TripleShotLeavesTheMuzzleThreeTimesFifthsOfASecondApart) {
    setGold(1000);
    Weapon* weapon = place(1);
    ASSERT_TRUE(weapon->fire(PIVOT_X + 200.0f, 400.0f));
    const engine::Vec2 muzzle = weapon->getMuzzle();
    const float rotation = weapon->getBarrel()->getRotation();
    ASSERT_EQ(field->bullets.size(), 3u);
    // Takes the pointers out of the list and retains them, because the field may drop a shot while
    // frames run and the list would then shift.
    std::vector<Bullet*> shots = field->bullets.pointers();
    for (Bullet* shot : shots) {
        shot->retain();
        EXPECT_EQ(shot->getPosition(), muzzle);
        EXPECT_FLOAT_EQ(shot->getBulletRotation(), rotation);
        EXPECT_EQ(shot->kind, 1);
    }
    EXPECT_EQ(gold(), 998u);  // one charge for the touch
    // The delays are 0, 0.2 and 0.4 s; the checks at 0.18, 0.22 and 0.42 s fall around them.
    EXPECT_TRUE(shots[0]->active);
    EXPECT_FALSE(shots[1]->active);
    stepSeconds(0.18);
    EXPECT_FALSE(shots[1]->active);
    EXPECT_EQ(shots[1]->getPosition(), muzzle);
    stepSeconds(0.04);
    EXPECT_TRUE(shots[1]->active);
    EXPECT_FALSE(shots[2]->active);
    EXPECT_EQ(shots[2]->getPosition(), muzzle);
    stepSeconds(0.2);
    EXPECT_TRUE(shots[2]->active);
    for (Bullet* shot : shots) shot->release();
}

// The order in the list is right, left, middle. With the barrel at -45 the outer shots head for
// -45 + 30 = -15 and -45 - 30 = -75. Their starting points lie h / 3 to either side of the muzzle,
// measured in the turned barrel's own axes.
TEST_F(WeaponTest, FanFiresThreeShotsThirtyDegreesApart) {
    setGold(1000);
    Weapon* weapon = place(3);
    ASSERT_TRUE(weapon->fire(PIVOT_X - 100.0f, PIVOT_Y + 100.0f));  // barrel at -45
    const float h = weapon->getBarrel()->getContentSize().height;
    ASSERT_EQ(field->bullets.size(), 3u);
    struct Expect {
        engine::Vec2 point;
        float rotation = 0;
    };
    const Expect expected[] = {
        {weapon->barrelPointToWorld({h / 3.0f, h / 2.0f}), -15.0f},
        {weapon->barrelPointToWorld({-h / 3.0f, h / 2.0f}), -75.0f},
        {weapon->getMuzzle(), -45.0f},
    };
    for (size_t i = 0; i < 3; ++i) {
        Bullet* shot = field->bullets[i];
        EXPECT_TRUE(shot->active);
        EXPECT_NEAR(shot->getPositionX(), expected[i].point.x, 1e-3) << i;
        EXPECT_NEAR(shot->getPositionY(), expected[i].point.y, 1e-3) << i;
        EXPECT_NEAR(shot->getBulletRotation(), expected[i].rotation, 1e-4) << i;
    }
    // The muzzle is the tip of the turned barrel: 40 along -45 degrees from the pivot.
    EXPECT_NEAR(weapon->getMuzzle().x, PIVOT_X - 40.0f * std::sqrt(0.5f), 1e-3);
    // 40 * 0.7071 = 28.28, so the tip is at about (539.72, 68.28).
    EXPECT_NEAR(weapon->getMuzzle().y, PIVOT_Y + 40.0f * std::sqrt(0.5f), 1e-3);
    EXPECT_EQ(gold(), 996u);
}

TEST_F(WeaponTest, SuperWeaponRefusesBeforeChargingAndFiresOneBeamAfterTheCharge) {
    setGold(299);
    auto* super = static_cast<SuperWeapon*>(place(4));
    clearSounds();
    EXPECT_FALSE(super->fire(PIVOT_X, 500.0f));  // 300 needed
    EXPECT_EQ(gold(), 299u);
    EXPECT_EQ(soundCount("sound/effect_no_bullet.wav"), 1);

    setGold(1000);
    // Passes the 2 s cool-down, so the next refusal can only come from the touch being too low.
    stepSeconds(2.1);
    EXPECT_FALSE(super->fire(PIVOT_X + 100.0f, PIVOT_Y - 1.0f));  // below the weapon
    EXPECT_FLOAT_EQ(super->getBarrel()->getRotation(), 0.0f);     // not even turned
    ASSERT_TRUE(super->fire(PIVOT_X + 100.0f, PIVOT_Y + 100.0f));
    EXPECT_EQ(gold(), 700u);
    EXPECT_EQ(soundCount("sound/effect_powerup.wav"), 1);
    EXPECT_TRUE(super->getBarrel()->getChildByTag(SuperWeapon::CHARGE_TAG));
    stepSeconds(1.0);
    EXPECT_FALSE(super->fire(PIVOT_X, 500.0f));  // inside its 2 s
    EXPECT_EQ(gold(), 700u);
    // Gold is taken at the touch, but the beam appears only when the charge is over.
    EXPECT_TRUE(field->lights.empty());

    stepSeconds(0.94);  // 1.92 s of charge and release
    ASSERT_EQ(field->lights.size(), 1u);
    Light* beam = field->lights[0];
    EXPECT_FALSE(super->getBarrel()->getChildByTag(SuperWeapon::CHARGE_TAG));
    const float h = super->getBarrel()->getContentSize().height;
    EXPECT_NEAR(beam->getPositionX(), PIVOT_X, 1e-3);
    // For the 85 high barrel picture this is 85 * 0.14705884 = 12.5 above the pivot. The offset
    // stays vertical although the barrel is turned 45 degrees, which is why x equals PIVOT_X.
    EXPECT_NEAR(beam->getPositionY(), PIVOT_Y + h * (0.64705884f - 0.5f), 1e-3);
    EXPECT_NEAR(beam->getBeamRotation(), 45.0f, 1e-4);
    EXPECT_TRUE(super->isReady());
}

TEST_F(WeaponTest, OnceOnlySuperWeaponFiresOnceForFreeThenRefuses) {
    setGold(5);
    auto* super = static_cast<SuperWeapon*>(place(4));
    // Turning this on moves the weapon to level 1, whose cost is 0, so 5 gold is enough.
    super->setChangeable(true);
    EXPECT_EQ(super->getLevel(), 1);
    ASSERT_TRUE(super->fire(PIVOT_X, 500.0f));
    EXPECT_EQ(gold(), 5u);
    stepSeconds(2.0);
    EXPECT_EQ(field->lights.size(), 1u);
    // The shot uses up the weapon: it goes back to level 0 and is no longer ready.
    EXPECT_FALSE(super->isReady());
    EXPECT_FALSE(super->isChangeable());
    EXPECT_EQ(super->getLevel(), 0);
    stepSeconds(3.0);
    // Time and gold are both sufficient now, 1000 against 300, so the refusal comes from the spent
    // weapon itself.
    setGold(1000);
    EXPECT_FALSE(super->fire(PIVOT_X, 500.0f));
    EXPECT_EQ(gold(), 1000u);
}

TEST_F(WeaponTest, ExperienceFromADamagedRecordStopsAtTheTopInsteadOfOverflowing) {
    setGold(1000);
    // Written straight into the record, since no sequence of shots could bring it there in a test.
    GameData::shareData()->experience = INT32_MAX - 1;
    Weapon* weapon = place(0);
    // The top bar would turn the sum into a level-up at once; only the sum is under test here.
    if (GameScene* scene = GameScene::getSharedScene(); scene && scene->topLayer) scene->topLayer->removeFromParent();
    stepSeconds(0.3);
    ASSERT_TRUE(weapon->fire(PIVOT_X, 400.0f));
    EXPECT_EQ(experience(), INT32_MAX);
    // Reaching the top value does not refuse the shot or make it free.
    EXPECT_LT(gold(), 1000u);  // the shot was paid
}
