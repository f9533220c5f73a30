/*
 * Checks the area effects of SkillEffect on real AnimalItem birds. attackMonster() is called by
 * hand with the list of birds and marks those in range at once, while the picture, sound, fade and
 * end of the effect follow on scene time after the delay. The two halves are independent, so a
 * test can hit birds without stepping the clock.
 */
#include "tests/field/WeaponFixture.h"

#include "field/AnimalItem.h"
#include "field/SkillEffect.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <vector>

class SkillEffectTest : public WeaponFixture {
protected:
    // Creates a bird of kind 0 at the given point and enters it both in the scene, so that time
    // acts on it, and in the list handed to attackMonster(). The list holds plain pointers, so a
    // bird must stay in the scene while the list is used.
    AnimalItem* bird(float x, float y) {
        AnimalItem* b = AnimalItem::create(0, 0.0f);
        EXPECT_TRUE(b);
        b->initMoveArgs(MOVE_WAY_ANGLE, x, y, 0.0f);
        scene->addChild(b);
        birds.push_back(b);
        return b;
    }
    std::vector<AnimalItem*> birds;
};

TEST_F(SkillEffectTest, IceBallFreezesBirdsWithinTheTruncatedRadiusAtOnce) {
    AnimalItem* centre = bird(500.0f, 300.0f);
    AnimalItem* near = bird(679.9f, 300.0f);  // 179.9 away: truncated to 179
    AnimalItem* edge = bird(500.0f, 480.0f);  // exactly 180 away
    AnimalItem* later = bird(900.0f, 300.0f);

    SkillEffect* ice = SkillEffect::create(1, 500, 300, 0.1f, 0.8f);
    ASSERT_TRUE(ice);
    scene->addChild(ice);
    // The distance is cut to a whole number and must be below 180: 179.9 becomes 179 and is hit,
    // 180 is not.
    EXPECT_EQ(ice->getEffectRange(), 180);
    ice->attackMonster(birds);
    EXPECT_TRUE(centre->isFrozen);
    EXPECT_TRUE(near->isFrozen);
    EXPECT_FALSE(edge->isFrozen);
    EXPECT_FALSE(later->isFrozen);
    EXPECT_FALSE(centre->isBurning);
    // The birds are hit before anything shows or sounds.
    EXPECT_EQ(ice->getChildrenCount(), 0u);
    EXPECT_EQ(soundCount("sound/effect_iceball.mp3"), 0);

    // A bird that flies into the circle afterwards is left alone.
    later->initMoveArgs(MOVE_WAY_ANGLE, 510.0f, 300.0f, 0.0f);
    // The bird now sits 10 from the centre, yet the ball strikes when attackMonster() is called
    // and not while it shows.
    stepSeconds(0.5);
    EXPECT_FALSE(later->isFrozen);
}

TEST_F(SkillEffectTest, BallShowsAfterItsDelayAnimatesFadesAndIsSpent) {
    bird(300.0f, 300.0f);
    SkillEffect* ice = SkillEffect::create(1, 300, 300, 0.1f, 0.8f);
    // Keeps the effect readable after it has ended, and lets the test choose the moment of the
    // last release.
    ice->retain();
    scene->addChild(ice);
    stepSeconds(0.08);
    EXPECT_EQ(ice->getChildrenCount(), 0u);
    stepSeconds(0.04);
    ASSERT_EQ(ice->getChildrenCount(), 1u);
    auto* ball = dynamic_cast<engine::Sprite*>(ice->getChildren()[0]);
    ASSERT_TRUE(ball);
    EXPECT_FLOAT_EQ(ball->getScale(), 180.0f / 60.0f);  // radius 180 over half of 120
    EXPECT_EQ(ice->getPosition(), (engine::Vec2{300.0f, 300.0f}));
    EXPECT_EQ(soundCount("sound/effect_iceball.mp3"), 1);

    // 9 frames of 0.08 s, then a 2 s fade: finished 2.82 s after creation.
    stepSeconds(2.64);  // 2.76 s
    EXPECT_FALSE(ice->finished);
    stepSeconds(0.08);  // 2.84 s
    EXPECT_TRUE(ice->finished);
    EXPECT_TRUE(ice->spent);
    EXPECT_EQ(ball->getOpacity(), 0);

    // A spent ball attacks nothing.
    AnimalItem* fresh = bird(310.0f, 300.0f);
    // At 10 from the centre the new bird is well inside the radius, so only the spent state can
    // spare it.
    ice->attackMonster(birds);
    EXPECT_FALSE(fresh->isFrozen);

    ASSERT_TRUE(engine::TextureCache::getInstance()->getTextureForKey("comm_res/ice_effect.png"));
    ice->removeFromParent();
    // Dropping the last reference is what must take the sheet's texture out of the cache.
    ice->release();
    EXPECT_FALSE(engine::TextureCache::getInstance()->getTextureForKey("comm_res/ice_effect.png"));
}

TEST_F(SkillEffectTest, SecondFireBallRestartsTheBurning) {
    AnimalItem* target = bird(600.0f, 300.0f);
    SkillEffect* first = SkillEffect::create(2, 600, 300, 0.1f, 0.8f);
    scene->addChild(first);
    first->attackMonster(birds);
    EXPECT_TRUE(target->isBurning);
    EXPECT_FALSE(target->isFrozen);
    stepSeconds(5.0);
    SkillEffect* second = SkillEffect::create(2, 650, 320, 0.1f, 0.8f);
    scene->addChild(second);
    // The target is about 53.9 from the second centre, so it is hit again.
    second->attackMonster(birds);
    stepSeconds(11.5);  // 16.5 s after the first ball
    EXPECT_TRUE(target->isBurning);
    stepSeconds(5.0);  // 16.5 s after the second
    EXPECT_FALSE(target->isBurning);
}

TEST_F(SkillEffectTest, KindsWithoutABallHaveNoRadius) {
    bird(400.0f, 300.0f);
    // The bird stands exactly on the centre: even a distance of 0 must not count as within a
    // radius of 0.
    for (int kind : {0, 3, 4}) {
        SkillEffect* none = SkillEffect::create(kind, 400, 300, 0.1f, 0.8f);
        ASSERT_TRUE(none);
        scene->addChild(none);
        EXPECT_EQ(none->getEffectRange(), 0);
        none->attackMonster(birds);
    }
    EXPECT_FALSE(birds[0]->isFrozen);
    EXPECT_FALSE(birds[0]->isBurning);
}
