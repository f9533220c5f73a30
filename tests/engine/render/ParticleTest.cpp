/*
 * Steps particle emitters through fixed frames and compares particle counts, particle state and
 * drawn output with values worked out by hand. An emitter has to be in the running scene before
 * time is stepped. Tests that follow a single particle give the emitter room for one and a rate of
 * 1000 a second, so the first frame fills it. The particle's life outlasts the test, so index 0
 * stays the same particle throughout.
 */
#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderFixture.h"

#include <cstdlib>

using namespace engine;
using namespace rendertest;

namespace {

class ParticleTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    // Nothing follows SetUpWith here, so a skipped target needs no further check.
    void SetUp() override { SetUpWith(GetParam()); }
    // Fixed settings in the style of the game's effects: no variances unless a test adds them.
    ParticleSystemQuad* emitter(int total, float life, float duration) {
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(total);
        p->setDuration(duration);
        p->setLife(life);
        p->setStartSize(8);
        p->setStartColor({1, 1, 1, 1});
        p->setEndColor({1, 1, 1, 1});
        // The picture is plain white, so the drawn colour is the particle's own.
        p->setTexture(TextureCache::getInstance()->addImage(solidImage(8, 8, WHITE), "dot"));
        return p;
    }

    // Starts a new scene around the node and returns it, so that a test can count its children
    // later.
    Scene* run(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
};

TEST_P(ParticleTest, EmitsTotalOverLifePerSecondAndNeverMoreThanTotal) {
    ParticleSystemQuad* p = emitter(30, 0.5f, ParticleSystemQuad::DURATION_INFINITY);
    // With no rate set, it follows from capacity and life: 30 particles / 0.5 s = 60 a second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 60.0f);
    run(p);
    stepSeconds(0.2);
    // 60 a second for 0.2 s gives 12; one either way allows for emission in whole frames.
    EXPECT_NEAR(p->getParticleCount(), 12, 1);
    stepSeconds(10);
    EXPECT_TRUE(p->isActive());
    EXPECT_LE(p->getParticleCount(), 30);
    // In the steady state a place may be empty for a moment between one particle's death and the
    // next birth, hence a little less than the full 30.
    EXPECT_GE(p->getParticleCount(), 28);
    p->setEmissionRate(10);  // an explicit rate wins
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10.0f);
}

TEST_P(ParticleTest, TimedBurstStopsThenRemovesItselfWhenItsParticlesAreGone) {
    ParticleSystemQuad* p = emitter(150, 0.4f, 0.2f);
    p->setLifeVar(0.2f);
    p->setAutoRemoveOnFinish(true);
    Scene* scene = run(p);
    stepSeconds(0.1);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    // Brings the time to 0.24 s, past the 0.2 s duration. Lives last at least 0.4 - 0.2 = 0.2 s,
    // so the latest particles are still alive and must keep the emitter in the scene.
    stepSeconds(0.14);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // its particles still fly
    // The last particle is born by 0.2 s and lives at most 0.6 s, so all are gone by about 0.8 s.
    // The clock now stands at 0.94 s.
    stepSeconds(0.7);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_P(ParticleTest, ResetStartsOverAndStopLetsParticlesDie) {
    ParticleSystemQuad* p = emitter(20, 1.0f, ParticleSystemQuad::DURATION_INFINITY);
    run(p);
    stepSeconds(0.5);
    p->stopSystem();
    int count = p->getParticleCount();
    EXPECT_GT(count, 0);
    stepSeconds(0.3);
    EXPECT_LE(p->getParticleCount(), count);
    // Makes 1.3 s since the stop, longer than the one-second life, so even the youngest particle
    // has died.
    stepSeconds(1.0);
    EXPECT_EQ(p->getParticleCount(), 0);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    stepSeconds(0.5);
    EXPECT_GT(p->getParticleCount(), 0);
}

TEST_P(ParticleTest, MotionFollowsSpeedAngleGravityAndAccelerations) {
    ParticleSystemQuad* p = emitter(1, 10.0f, ParticleSystemQuad::DURATION_INFINITY);
    p->setEmissionRate(1000);  // one particle at once
    p->setAngle(0);
    p->setSpeed(100);
    p->setGravity({0, -100});
    run(p);
    // The particle exists only after a frame has run, so the start position is taken after this
    // one.
    stepFrames(1);
    ASSERT_EQ(p->getParticleCount(), 1);
    const auto& q = p->getParticles()[0];
    // Copied by value, because the reference above names the live particle, which later frames
    // move.
    Vec2 start = q.pos;
    stepSeconds(0.5);
    const auto& moved = p->getParticles()[0];
    // Sideways 100 * 0.5 = 50; downwards half of 100 * 0.5 squared = 12.5. The tolerance leaves
    // room for motion computed in frame steps.
    EXPECT_NEAR(moved.pos.x - start.x, 50.0f, 1.5f);
    EXPECT_NEAR(moved.pos.y - start.y, -12.5f, 1.5f);

    // Radial acceleration pushes away from the birth point, tangential turns counter-clockwise.
    ParticleSystemQuad* r = emitter(1, 10.0f, ParticleSystemQuad::DURATION_INFINITY);
    r->setEmissionRate(1000);
    r->setAngle(0);
    r->setSpeed(10);
    r->setRadialAccel(100);
    r->setTangentialAccel(50);
    Director::getInstance()->getRunningScene()->addChild(r);
    stepSeconds(0.5);
    const auto& pr = r->getParticles()[0];
    // Speed alone would reach x = 5, so going past 10 needs the radial push. At angle 0 the speed
    // adds nothing to y, so the rise checked next comes from the tangential part.
    EXPECT_GT(pr.pos.x, 10 * 0.5f + 5.0f);
    EXPECT_GT(pr.pos.y, 0.5f);
}

TEST_P(ParticleTest, SizeSpinAndColourChangeLinearlyOverLife) {
    ParticleSystemQuad* p = emitter(1, 1.0f, ParticleSystemQuad::DURATION_INFINITY);
    p->setEmissionRate(1000);
    p->setStartSize(10);
    p->setEndSize(30);
    p->setStartSpin(0);
    p->setEndSpin(90);
    p->setStartColor({1, 0, 0, 1});
    p->setEndColor({0, 0, 1, 0});
    run(p);
    stepFrames(1);
    stepSeconds(0.5);
    // A particle ages in the frame it is born: 26 frames make 0.52 s of its one-second life.
    const auto& q = p->getParticles()[0];
    // With 0.52 of the life gone, the size is 10 + 10.4 = 20.4 and the spin 46.8 degrees. Red and
    // alpha have fallen to 0.48 while blue has risen to 0.52.
    EXPECT_NEAR(q.size, 10 + 20 * 0.52f, 0.01f);
    EXPECT_NEAR(q.rotation, 90 * 0.52f, 0.01f);
    EXPECT_NEAR(q.color.r, 0.48f, 0.001f);
    EXPECT_NEAR(q.color.b, 0.52f, 0.001f);
    EXPECT_NEAR(q.color.a, 0.48f, 0.001f);

    ParticleSystemQuad* same = emitter(1, 1.0f, ParticleSystemQuad::DURATION_INFINITY);
    same->setEmissionRate(1000);
    same->setStartSize(30);
    // The size at birth may be anywhere in 30 plus or minus 20. No end size is set, so whatever
    // was drawn then has to stay unchanged.
    same->setStartSizeVar(20);
    Director::getInstance()->getRunningScene()->addChild(same);
    stepFrames(1);
    float born = same->getParticles()[0].size;
    EXPECT_GE(born, 10.0f);
    EXPECT_LE(born, 50.0f);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(same->getParticles()[0].size, born);
}

// Where the one particle is drawn, in design units.
Vec2 drawnCentre() {
    const auto& quads = Director::getInstance()->getRenderer()->getQuads();
    EXPECT_EQ(quads.size(), 1u);
    // EXPECT_EQ records a failure but does not return, and ASSERT_EQ cannot be used in a function
    // that returns a value. This keeps the index below from reading an empty list.
    if (quads.empty()) return {};
    const Quad& q = quads[0];
    return (q.bl.position + q.tr.position) * 0.5f;
}

TEST_P(ParticleTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    struct Case {
        ParticleSystemQuad::PositionType type;
        bool follows;
    };
    for (Case c :
         {Case{ParticleSystemQuad::PositionType::FREE, false}, Case{ParticleSystemQuad::PositionType::GROUPED, true},
          Case{ParticleSystemQuad::PositionType::RELATIVE, false}}) {
        ParticleSystemQuad* p = emitter(1, 10.0f, ParticleSystemQuad::DURATION_INFINITY);
        p->setEmissionRate(1000);
        p->setPositionType(c.type);
        p->setPosition(200, 200);
        Node* holder = Node::create();
        holder->addChild(p);
        // The first case has no running scene yet and starts one. Later cases empty it first,
        // because drawnCentre expects a single quad on the whole screen.
        if (Director::getInstance()->getRunningScene()) {
            Director::getInstance()->getRunningScene()->removeAllChildren();
            Director::getInstance()->getRunningScene()->addChild(holder);
        } else {
            run(holder);
        }
        stepFrames(2);
        Vec2 before = drawnCentre();
        EXPECT_NEAR(before.x, 200.0f, 0.01f);
        p->setPosition(300, 200);
        stepFrames(1);
        // Only the emitter has moved, from x = 200 to 300. A grouped particle goes with it; free
        // and relative ones stay at 200.
        EXPECT_NEAR(drawnCentre().x, c.follows ? 300.0f : 200.0f, 0.01f) << static_cast<int>(c.type);
        // Moving the parent carries relative and grouped particles, not free ones.
        holder->setPosition(0, 50);
        stepFrames(1);
        bool withParent = c.type != ParticleSystemQuad::PositionType::FREE;
        EXPECT_NEAR(drawnCentre().y, withParent ? 250.0f : 200.0f, 0.01f) << static_cast<int>(c.type);
    }
}

TEST_P(ParticleTest, AdditiveParticlesBrightenTheScreenWhereTheyAre) {
    ParticleSystemQuad* p = emitter(1, 10.0f, ParticleSystemQuad::DURATION_INFINITY);
    p->setEmissionRate(1000);
    p->setStartSize(20);
    p->setStartColor({0.5f, 0.2f, 0.2f, 1});
    p->setEndColor({0.5f, 0.2f, 0.2f, 1});
    p->setBlendAdditive(true);
    p->setPosition(300, 300);
    run(p);
    stepFrames(2);
    // Added to black, 0.5 gives 128 and 0.2 gives 51. The second probe is 30 units away, beyond
    // the particle's half size of 10.
    EXPECT_TRUE(near(at(300, 300), {128, 51, 51, 255})) << at(300, 300);
    EXPECT_TRUE(near(at(330, 300), BLACK));
}

TEST_P(ParticleTest, EffectsLeaveTheCLibraryRandomSequenceAlone) {
    std::srand(77);
    int expected = std::rand();
    // Seeds again so that the next rand() must repeat the value just noted. The variances below
    // make the emitter need random numbers; a single rand() call by it would shift the sequence
    // and change the result.
    std::srand(77);
    ParticleSystemQuad* p = emitter(100, 0.5f, ParticleSystemQuad::DURATION_INFINITY);
    p->setLifeVar(0.3f);
    p->setAngleVar(360);
    p->setSpeed(50);
    p->setSpeedVar(20);
    run(p);
    stepSeconds(1);
    EXPECT_EQ(std::rand(), expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, ParticleTest, ::testing::Values(Target::OpenGL, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
