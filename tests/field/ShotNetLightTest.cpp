/*
 * Checks the three things a cannon puts on the field: shots, the nets they open into, and the
 * super weapon's beam. The objects are created directly and added to the empty scene, so no field
 * layer moves shots or consumes flags; the tests call move() and clear catchReady themselves.
 * Delays, opening and fading run on scene time, which the tests step to just before and just after
 * each change. Geometry is checked against positions worked out by hand on the 1136 x 640 screen.
 */
#include "tests/field/WeaponFixture.h"

#include "field/Bullet.h"
#include "field/Light.h"
#include "field/Net.h"
#include "field/ParticleBijo.h"
#include "field/ParticleBullet.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace {

// Looks at direct children only, and a class derived from T counts as well.
template <typename T>
int childrenOfType(engine::Node* node) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
    return n;
}

}  // namespace

class ShotNetLightTest : public WeaponFixture {};

TEST_F(ShotNetLightTest, ShotSpeedFollowsPictureWidthAndHeadingFollowsRotation) {
    struct Case {
        int kind;
        float rotation;
        float dx, dy;  // one step
    };
    // A 45 degree heading splits the 25 unit step evenly: 25 * 0.7071 = 17.68 on each axis.
    const float diagonal = 25.0f * std::sqrt(0.5f);
    const Case cases[] = {
        {0, 0.0f, 0.0f, 25.0f},   // straight up
        {0, 90.0f, 25.0f, 0.0f},  // clockwise: to the right
        {0, -45.0f, -diagonal, diagonal},
        {2, 0.0f, 0.0f, 50.0f},  // a picture twice as wide flies twice as fast
    };
    for (const Case& c : cases) {
        Bullet* shot = Bullet::create(c.kind, 1, 500.0f, 100.0f, c.rotation, 0.0f);
        ASSERT_TRUE(shot);
        scene->addChild(shot);
        EXPECT_TRUE(shot->active);
        EXPECT_FLOAT_EQ(shot->getSprite()->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(shot->getContentSize().width, c.kind == 2 ? 74.0f : 37.0f);
        // Two steps rather than one show that movement adds up evenly, so the expected offset is
        // twice dx and dy.
        shot->move();
        shot->move();
        EXPECT_NEAR(shot->getPositionX(), 500.0f + 2 * c.dx, 1e-3) << c.kind << " " << c.rotation;
        EXPECT_NEAR(shot->getPositionY(), 100.0f + 2 * c.dy, 1e-3) << c.kind << " " << c.rotation;
        EXPECT_EQ(childrenOfType<ParticleBullet>(shot), 1);
        shot->removeFromParent();
    }
}

TEST_F(ShotNetLightTest, DelayedShotWaitsInvisibleAtTheMuzzleThenFliesFromThere) {
    Bullet* shot = Bullet::create(0, 0, 300.0f, 80.0f, 0.0f, 0.4f);
    ASSERT_TRUE(shot);
    scene->addChild(shot);
    EXPECT_FALSE(shot->active);
    EXPECT_EQ(shot->getSprite()->getOpacity(), 0);
    EXPECT_EQ(childrenOfType<ParticleBullet>(shot), 0);

    stepSeconds(0.3);
    // A waiting shot must ignore move(), or it would leave the muzzle before it becomes visible.
    shot->move();
    EXPECT_FALSE(shot->active);
    EXPECT_EQ(shot->getPosition(), (engine::Vec2{300.0f, 80.0f}));

    stepSeconds(0.14);
    EXPECT_TRUE(shot->active);
    EXPECT_EQ(shot->getSprite()->getOpacity(), 255);
    EXPECT_EQ(childrenOfType<ParticleBullet>(shot), 1);
    // One step takes y from 80 to 105, so the move() made while waiting was dropped and not saved
    // up.
    shot->move();
    EXPECT_NEAR(shot->getPositionY(), 105.0f, 1e-4);
    EXPECT_NEAR(shot->getPositionX(), 300.0f, 1e-4);
}

TEST_F(ShotNetLightTest, ShotOnTheScreenEdgeIsInsideAndOneStepBeyondIsOut) {
    // Straight up from 50 below the top: two steps reach y = 640 exactly, the third leaves.
    Bullet* up = Bullet::create(0, 0, 200.0f, 590.0f, 0.0f, 0.0f);
    scene->addChild(up);
    up->move();
    up->move();
    // The edge itself counts as inside: 590 + 2 * 25 = 640 stays, and 665 is out.
    EXPECT_FLOAT_EQ(up->getPositionY(), 640.0f);
    EXPECT_FALSE(up->isOutofScene());
    up->move();
    EXPECT_TRUE(up->isOutofScene());

    // Leftward along the bottom edge to x = 0.
    Bullet* left = Bullet::create(0, 0, 50.0f, 0.0f, -90.0f, 0.0f);
    scene->addChild(left);
    left->move();
    left->move();
    EXPECT_NEAR(left->getPositionX(), 0.0f, 1e-4);
    EXPECT_FALSE(left->isOutofScene());
    left->move();
    EXPECT_TRUE(left->isOutofScene());

    // A waiting shot is never outside, wherever it waits.
    Bullet* waiting = Bullet::create(0, 0, -20.0f, -20.0f, 0.0f, 1.0f);
    scene->addChild(waiting);
    EXPECT_FALSE(waiting->isOutofScene());
}

// The cost is (kind + 1) * (level + 1), with 300 for kind 4. The factors that fit the table are
// 0.8, 0.35, 1.15, 0.72 and 2. For kind 2 at level 4 that gives 1.15 * 15 = 17.25.
TEST_F(ShotNetLightTest, NetPowerIsTheKindFactorTimesTheCost) {
    struct Case {
        int kind, level;
        float power;
    };
    const Case cases[] = {
        {0, 0, 0.8f},  {0, 3, 3.2f},   {0, 4, 4.0f},  {1, 0, 0.7f},  {1, 4, 3.5f},
        {2, 0, 3.45f}, {2, 4, 17.25f}, {3, 0, 2.88f}, {3, 4, 14.4f}, {4, 0, 600.0f},
    };
    for (const Case& c : cases) {
        Net* net = Net::create(c.kind, c.level, true, 0.0f);
        ASSERT_TRUE(net);
        EXPECT_NEAR(net->netPower, c.power, 1e-4) << c.kind << "/" << c.level;
        EXPECT_EQ(net->kind, c.kind);
        EXPECT_EQ(net->level, c.level);
    }
}

TEST_F(ShotNetLightTest, CatchingNetOpensInATenthThenOffersOneCatchAndFadesInHalfASecond) {
    Net* net = Net::create(0, 0, true, 0.0f);
    ASSERT_TRUE(net);
    scene->addChild(net);
    EXPECT_TRUE(net->opened);
    EXPECT_EQ(soundCount("sound/effect_hit.mp3"), 1);
    EXPECT_EQ(childrenOfType<ParticleBijo>(net), 1);
    EXPECT_FLOAT_EQ(net->getSprite()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(net->getContentSize().width, 100.0f);

    stepFrames(4);  // 0.08 s
    EXPECT_FALSE(net->catchReady);
    stepFrames(2);  // 0.12 s
    EXPECT_TRUE(net->catchReady);
    EXPECT_FLOAT_EQ(net->getSprite()->getScale(), 1.0f);
    // The net raises the flag once and relies on its user to lower it. Clearing it here lets the
    // later check detect a second offer.
    net->catchReady = false;  // the field's one test

    // Opening takes 0.1 s and the fade 0.5 s, so removal is due at 0.6 s; 0.56 s and 0.64 s lie on
    // either side.
    stepSeconds(0.44);  // 0.56 s
    EXPECT_FALSE(net->isCanRemove());
    stepSeconds(0.08);  // 0.64 s
    EXPECT_TRUE(net->isCanRemove());
    EXPECT_FALSE(net->catchReady);  // never offered twice
    EXPECT_EQ(net->getSprite()->getOpacity(), 0);
}

TEST_F(ShotNetLightTest, DelayedNetStaysClosedAndNonCatchingNetJustOpensAndGoes) {
    Net* delayed = Net::create(0, 3, true, 0.3f);
    scene->addChild(delayed);
    EXPECT_FALSE(delayed->opened);
    EXPECT_EQ(soundCount("sound/effect_hit.mp3"), 0);
    stepSeconds(0.28);
    EXPECT_FALSE(delayed->opened);
    stepSeconds(0.04);
    EXPECT_TRUE(delayed->opened);
    // Opening and being ready to catch are separate moments: the net still needs its tenth of a
    // second to spread after the delay.
    EXPECT_FALSE(delayed->catchReady);
    stepSeconds(0.12);
    EXPECT_TRUE(delayed->catchReady);

    Net* show = Net::create(1, 0, false, 0.0f);
    scene->addChild(show);
    stepSeconds(0.12);
    EXPECT_FALSE(show->catchReady);
    // Without a catch there is no half-second fade to wait for, so the net can go as soon as it
    // has spread.
    EXPECT_TRUE(show->isCanRemove());
}

// The band reaches 142 units to either side of the beam's line and runs both ways past the mouth.
// Points on the screen's border are left out, even when they lie on the line.
TEST_F(ShotNetLightTest, BeamBandCoversTheWholeLineInsideTheScreenOnly) {
    // From the cannon's mouth at the bottom centre, turned 45 degrees to the right.
    Light* beam = Light::create(568.0f, 60.0f, 45.0f);
    ASSERT_TRUE(beam);
    scene->addChild(beam);
    EXPECT_TRUE(beam->strikeReady);
    EXPECT_EQ(soundCount("sound/effect_laser.wav"), 1);
    const float half = 1136.0f * 0.125f;  // 142
    // The line is y = x - 508, which passes through (868, 360). Moving 141.5 or 142.5 along the
    // normal from there lands half a unit inside or outside the band.
    const float s = std::sqrt(0.5f);      // unit normal (s, -s) of the line
    struct Case {
        engine::Vec2 p;
        bool inside = false;
        const char* what = nullptr;
    };
    const Case cases[] = {
        {{1068.0f, 560.0f}, true, "far along the line"},
        {{528.0f, 20.0f}, true, "behind the mouth"},
        {{868.0f + 141.5f * s, 360.0f - 141.5f * s}, true, "just inside the band"},
        {{868.0f + 142.5f * s, 360.0f - 142.5f * s}, false, "just outside the band"},
        {{868.0f - 141.5f * s, 360.0f + 141.5f * s}, true, "other side of the line"},
        {{508.0f, 0.0f}, false, "on the line but on the bottom edge"},
        {{1136.0f, 628.0f}, false, "on the line but on the right edge"},
        {{1150.0f, 640.0f}, false, "on the line beyond the screen"},
    };
    for (const Case& c : cases) EXPECT_EQ(beam->isInLightArea(c.p), c.inside) << c.what;
    EXPECT_FALSE(beam->isInLightArea({0.0f, 0.0f}));

    Light* up = Light::create(568.0f, 60.0f, 0.0f);
    scene->addChild(up);
    // For an upright beam the band runs from x = 426 to x = 710. The second point, at y = 30, lies
    // below the mouth and is still covered.
    EXPECT_TRUE(up->isInLightArea({568.0f + half - 0.5f, 600.0f}));
    EXPECT_TRUE(up->isInLightArea({568.0f - half + 0.5f, 30.0f}));
    EXPECT_FALSE(up->isInLightArea({568.0f + half + 0.5f, 300.0f}));
}

TEST_F(ShotNetLightTest, BeamAnimatesThenFadesAndEnds) {
    Light* beam = Light::create(568.0f, 60.0f, -30.0f);
    ASSERT_TRUE(beam);
    scene->addChild(beam);
    // Anchored at its bottom middle, the picture swings about the cannon's mouth when it is
    // turned.
    EXPECT_EQ(beam->getSprite()->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(beam->getSprite()->getRotation(), -30.0f);
    stepSeconds(0.74);
    EXPECT_EQ(beam->getSprite()->getOpacity(), 255);
    stepSeconds(0.96);  // 1.70 s
    EXPECT_FALSE(beam->ended);
    stepSeconds(0.1);  // 1.80 s
    EXPECT_TRUE(beam->ended);
}
