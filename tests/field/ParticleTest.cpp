#include "tests/field/WeaponFixture.h"

#include "field/ParticleBijo.h"
#include "field/ParticleBullet.h"
#include "field/ParticleChangeWeapon.h"
#include "field/ParticleCrazy.h"
#include "field/ParticleEgg.h"
#include "field/ParticleGold.h"
#include "field/ParticleLeaf.h"
#include "field/ParticleSlow.h"

#include "engine/scene/Scene.h"

#include <functional>
#include <string>

namespace {

// One row of the effect table, written out independently of the classes.
struct Row {
    // Rows are filled by position, so the order of these fields is the order of the values in the
    // table. Moving or inserting a field shifts numbers silently wherever the types still match.
    const char* name;
    std::function<engine::ParticleSystemQuad*()> build;
    int particles;
    float duration;  // -1: endless
    float life, lifeVar, angle, angleVar, speed, speedVar;
    engine::Vec2 gravity;
    float radial, radialVar, tangential, tangentialVar;
    engine::Vec2 posVar;
    float startSize, startSizeVar, endSize, endSizeVar;  // end size -1: equal to the start size
    engine::Color4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
    engine::Vec2 placed;  // where it places itself when built; (-1, -1) for "not placed"
};

// Builds an effect by constructor and init, for the classes whose particle count is passed in by
// the caller. The autorelease pool owns the result, so a caller that steps frames has to retain it
// or give it a parent.
template <typename T>
std::function<engine::ParticleSystemQuad*()> twoStep() {
    return [] {
        auto* system = new T();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // has to return the system.
        EXPECT_TRUE(system->initWithTotalParticles(T::PARTICLE_COUNT));
        system->autorelease();
        return system;
    };
}

// Builds an effect through its own create, which takes no count. Both helpers yield the same
// function type, so the table can mix the two kinds.
template <typename T>
std::function<engine::ParticleSystemQuad*()> created() {
    return [] { return T::create(); };
}

// Compares channel by channel with float tolerance, so a failure shows which component is off and,
// through the text, which of the four colours it belongs to.
void expectColor(const engine::Color4F& actual, const engine::Color4F& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

}  // namespace

class EffectParticleTest : public WeaponFixture {};

TEST_F(EffectParticleTest, EveryEffectCarriesItsTableParameters) {
    const engine::Vec2 none{-1.0f, -1.0f};
    const engine::Vec2 centre{568.0f, 320.0f};
    const engine::Color4F zero{0, 0, 0, 0};
    const engine::Color4F sparkStart{0.9f, 0.4f, 0.1f, 1.0f}, sparkStartVar{0.1f, 0.1f, 0.1f, 0.0f};
    const engine::Color4F sparkEnd{0.9f, 0.9f, 0.9f, 0.0f}, sparkEndVar{0.2f, 0.2f, 0.2f, 0.0f};
    // clang-format off
    const Row rows[] = {
        {"ParticleBijo", twoStep<ParticleBijo>(), 150, 0.2f, 0.4f, 0.2f, 90, 360, 240, 100, {0, 0}, 0, 0, 0, 0, {0, 0},
         30, 10, -1, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f},
         true, centre},
        {"ParticleBullet", created<ParticleBullet>(), 30, -1, 0.5f, 0.3f, 90, 360, 60, 20, {0, 0}, 0, 0, 0, 0, {0, 0}, 20,
         10, -1, 0, sparkStart, sparkStartVar, sparkEnd, sparkEndVar, true, none},
        {"ParticleChangeWeapon", twoStep<ParticleChangeWeapon>(), 100, 0.2f, 0.4f, 0, 90, 360, 240, 0, {0, 0}, 0, 0, 0, 0,
         {0, 0}, 10, 0, 30, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, zero, true, centre},
        {"ParticleCrazy", created<ParticleCrazy>(), 60, -1, 0.6f, 0.3f, 90, 360, 20, 10, {0, 0}, 0, 1, 0, 1, {0, 0}, 30, 20,
         -1, 0, {1, 0, 0, 1}, {0, 0, 0, 0.1f}, {0.8f, 0.3f, 0.1f, 1}, zero, true, none},
        {"ParticleEgg", created<ParticleEgg>(), 200, -1, 0.4f, 0.2f, 90, 180, 100, 60, {0, -100}, 5, 10, 0, 0, {50, 70}, 10,
         10, -1, 0, sparkStart, sparkStartVar, sparkEnd, sparkEndVar, true, none},
        {"ParticleGold", created<ParticleGold>(), 30, -1, 0.4f, 0.2f, 90, 360, 100, 60, {0, -100}, 0, 0, 0, 0, {15, 15}, 10,
         10, -1, 0, sparkStart, sparkStartVar, sparkEnd, sparkEndVar, true, none},
        {"ParticleLeaf", created<ParticleLeaf>(), 20, -1, 12, 1, 90, 360, 100, 50, {0, -20}, 0, 1, 0, 1, {568, 0}, 35, 10,
         -1, 0, {1, 1, 1, 1}, zero, {1, 1, 1, 1}, zero, false, {568.0f, 650.0f}},
        {"ParticleSlow", created<ParticleSlow>(), 60, -1, 0.6f, 0.3f, 90, 360, 20, 10, {0, 0}, 0, 0, 0, 0, {0, 0}, 30, 20, -1,
         0, {0, 0, 1, 1}, {0, 0, 0, 0.1f}, {0.1f, 0.3f, 0.8f, 1}, zero, true, none},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The system is neither retained nor added to a scene. It stays valid because no frame is
        // stepped inside the loop, so the autorelease pool still holds it.
        engine::ParticleSystemQuad* p = row.build();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getEmitterMode(), engine::ParticleSystemQuad::Mode::GRAVITY);
        EXPECT_EQ(p->getTotalParticles(), row.particles);
        EXPECT_FLOAT_EQ(p->getDuration(), row.duration);
        EXPECT_FLOAT_EQ(p->getLife(), row.life);
        EXPECT_FLOAT_EQ(p->getLifeVar(), row.lifeVar);
        // The rate is derived and has no column of its own: enough per second to keep the full
        // count alive for one mean life. ParticleBijo gives 150 / 0.4 = 375 a second, ParticleLeaf
        // 20 / 12, about 1.7.
        EXPECT_FLOAT_EQ(p->getEmissionRate(), static_cast<float>(row.particles) / row.life);
        EXPECT_FLOAT_EQ(p->getAngle(), row.angle);
        EXPECT_FLOAT_EQ(p->getAngleVar(), row.angleVar);
        EXPECT_FLOAT_EQ(p->getSpeed(), row.speed);
        EXPECT_FLOAT_EQ(p->getSpeedVar(), row.speedVar);
        EXPECT_EQ(p->getGravity(), row.gravity);
        EXPECT_FLOAT_EQ(p->getRadialAccel(), row.radial);
        EXPECT_FLOAT_EQ(p->getRadialAccelVar(), row.radialVar);
        EXPECT_FLOAT_EQ(p->getTangentialAccel(), row.tangential);
        EXPECT_FLOAT_EQ(p->getTangentialAccelVar(), row.tangentialVar);
        EXPECT_EQ(p->getPosVar(), row.posVar);
        EXPECT_FLOAT_EQ(p->getStartSize(), row.startSize);
        EXPECT_FLOAT_EQ(p->getStartSizeVar(), row.startSizeVar);
        // The marker -1 is expected back as it stands; the getter does not replace it with the
        // start size. Of these rows only ParticleChangeWeapon names a real end size, growing from
        // 10 to 30.
        EXPECT_FLOAT_EQ(p->getEndSize(), row.endSize);
        EXPECT_FLOAT_EQ(p->getEndSizeVar(), row.endSizeVar);
        expectColor(p->getStartColor(), row.startColor, "start colour");
        expectColor(p->getStartColorVar(), row.startColorVar, "start colour variance");
        expectColor(p->getEndColor(), row.endColor, "end colour");
        expectColor(p->getEndColorVar(), row.endColorVar, "end colour variance");
        EXPECT_EQ(p->isBlendAdditive(), row.additive);
        // Rows marked with none make no claim about the position, so an effect placed by its user
        // is not held to a value here.
        if (row.placed != none) {
            EXPECT_EQ(p->getPosition(), row.placed);
        }
    }
}

TEST_F(EffectParticleTest, BurstsRemoveThemselvesWhenTheirParticlesAreGoneAndTrailsLast) {
    auto* burst = new ParticleBijo();
    ASSERT_TRUE(burst->initWithTotalParticles(ParticleBijo::PARTICLE_COUNT));
    burst->autorelease();
    burst->setAutoRemoveOnFinish(true);
    // Held by the test because the scene drops the burst when it finishes, and getParent is read
    // after that.
    burst->retain();
    scene->addChild(burst);
    ParticleGold* trail = ParticleGold::create();
    scene->addChild(trail);
    stepSeconds(0.1);
    EXPECT_GT(burst->getParticleCount(), 0);
    // 0.2 s of emission, then particles of at most 0.6 s.
    stepSeconds(1.0);
    EXPECT_EQ(burst->getParent(), nullptr);
    burst->release();
    stepSeconds(5.0);
    EXPECT_EQ(trail->getParent(), scene);
    // A ParticleGold particle lives at most 0.4 + 0.2 = 0.6 s, so those counted after 6.1 s were
    // emitted recently: the trail is still emitting, not merely still attached.
    EXPECT_GT(trail->getParticleCount(), 0);
}
