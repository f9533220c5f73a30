#include "field/AnimalItem.h"
#include "field/Bullet.h"
#include "field/FieldStep.h"
#include "field/Light.h"
#include "field/Net.h"

#include "tests/field/FieldFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

// The shared step on a bare layer, with a net 100 x 100 and a shot 20 x 40 in place of the drawn
// pictures; birds of kind 0 are 40 x 30 (the fixture's frames), so every box edge is known. Each
// table runs with the hunt's boxes (the step's own) and with the tutorial's.
class FieldStepTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        registerFrame("net_0_0.png", 100, 100);
        registerFrame("bullet_0_0.png", 20, 40);
        layer = engine::Layer::create();
        runEmptyScene()->addChild(layer);
        step = std::make_unique<FieldStep>(*layer, birds, bullets, nets, lights);
    }
    void TearDown() override {
        step->releaseAll();
        step.reset();
        FieldTest::TearDown();
    }

    // A still bird of kind 0 on the step's list.
    AnimalItem* putBird(const Vec2& at) {
        AnimalItem* bird = AnimalItem::create(0, 0.0f);
        bird->initMoveArgs(MOVE_WAY_AXIS, at.x, at.y, 0.0f);
        birds.pushBack(bird);
        layer->addChild(bird, 4);
        return bird;
    }
    void run() { step->run(Vec2(568, 320), 852, false); }

    engine::Layer* layer = nullptr;
    engine::RefVector<AnimalItem> birds;
    engine::RefVector<Bullet> bullets;
    engine::RefVector<Net> nets;
    engine::RefVector<Light> lights;
    std::unique_ptr<FieldStep> step;
    std::vector<AnimalItem*> covered;
};

struct Overlap {
    const char* what;
    Vec2 bird;
    bool hunt;      // the bird's box hanging below its position
    bool tutorial;  // both boxes centred, at the tutorial's factors
};

// The tutorial's boxes: both centred, 0.8 for a net and a bird, 0.4 for a shot and a bird.
FieldStep::HitBoxes tutorialBoxes() {
    FieldStep::HitBoxes boxes;
    boxes.net = boxes.birdUnderNet = 0.8f;
    boxes.shot = boxes.birdUnderShot = 0.4f;
    boxes.birdBoxHangs = false;
    return boxes;
}

// The net at (500, 300). Hunt: the net's box is 85 x 85 centred (x 458..543, y 258..343), the
// bird's 34 x 25 hanging below its position, so only the part of the bird at and below its
// position counts. Tutorial: 80 x 80 (x 460..540, y 260..340) against 32 x 24, both centred.
TEST_F(FieldStepTest, AnOpenNetCoversTheBirdsWhoseBoxOverlapsIt) {
    const Overlap cases[] = {
        {"same place", {500, 300}, true, true},
        {"hanging box top inside the net's bottom edge", {500, 259}, true, true},
        // The picture's upper half lies over the net, but the hunt's box hangs below it.
        {"hanging box top on the net's bottom edge", {500, 258}, false, true},
        {"centred box one unit into the bottom edge", {500, 249}, false, true},
        {"centred box touching the bottom edge", {500, 248}, false, false},
        {"hanging box bottom one unit inside the net's top", {500, 367}, true, false},
        {"hanging box bottom on the net's top edge", {500, 368}, false, false},
        {"centred box one unit into the top edge", {500, 351}, true, true},
        {"centred box touching the top edge", {500, 352}, true, false},
        {"one unit into the right edge", {559, 300}, true, false},
        {"touching the right edge", {560, 300}, false, false},
        {"centred box one unit into the right edge", {555, 300}, true, true},
        {"centred box touching the right edge", {556, 300}, true, false},
        {"touching the left edge", {441, 300}, false, false},
    };
    for (bool tutorial : {false, true}) {
        FieldStep::Rules rules;
        rules.netCovers = [this](AnimalItem* bird, Net*) { covered.push_back(bird); };
        if (tutorial) rules.boxes = tutorialBoxes();
        step->setRules(std::move(rules));
        for (const Overlap& c : cases) {
            SCOPED_TRACE(std::string(tutorial ? "tutorial: " : "hunt: ") + c.what);
            const bool hit = tutorial ? c.tutorial : c.hunt;
            covered.clear();
            step->releaseAll();
            layer->removeAllChildrenWithCleanup(true);
            AnimalItem* bird = putBird(c.bird);
            step->addNet(0, 0, 500, 300, 0.0f);
            Net* net = nets.back();
            net->catchReady = true;
            run();
            EXPECT_EQ(covered.size(), hit ? 1u : 0u);
            if (hit && !covered.empty()) {
                EXPECT_EQ(covered[0], bird);
            }
            EXPECT_FALSE(net->catchReady) << "a net tests once";
            run();
            EXPECT_EQ(covered.size(), hit ? 1u : 0u) << "and never again";
        }
    }
}

// The shot at (500, 300). Hunt: the shot's box is 18 x 36 centred (x 491..509, y 282..318), the
// bird's 18 x 13 hanging below its position. Tutorial: 8 x 16 (x 496..504, y 292..308) against
// 16 x 12, both centred.
TEST_F(FieldStepTest, AShotTurnsIntoANetAtItsPlaceOverTheFirstBirdItsBoxMeets) {
    const Overlap cases[] = {
        {"same place", {500, 300}, true, true},
        {"hanging box bottom one unit inside the shot's top", {500, 330}, true, false},
        {"hanging box bottom on the shot's top edge", {500, 331}, false, false},
        {"centred box one unit into the top edge", {500, 313}, true, true},
        {"centred box touching the top edge", {500, 314}, true, false},
        {"hanging box top one unit inside the shot's bottom", {500, 283}, true, false},
        {"hanging box top on the shot's bottom edge", {500, 282}, false, false},
        {"centred box one unit into the bottom edge", {500, 287}, true, true},
        {"centred box touching the bottom edge", {500, 286}, true, false},
        {"one unit into the right edge", {517, 300}, true, false},
        {"touching the right edge", {518, 300}, false, false},
        {"centred box one unit into the right edge", {511, 300}, true, true},
        {"centred box touching the right edge", {512, 300}, true, false},
    };
    for (bool tutorial : {false, true}) {
        FieldStep::Rules rules;
        if (tutorial) rules.boxes = tutorialBoxes();
        step->setRules(std::move(rules));
        for (const Overlap& c : cases) {
            SCOPED_TRACE(std::string(tutorial ? "tutorial: " : "hunt: ") + c.what);
            const bool hit = tutorial ? c.tutorial : c.hunt;
            step->releaseAll();
            layer->removeAllChildrenWithCleanup(true);
            putBird(c.bird);
            Bullet* shot = Bullet::create(0, 0, 500, 300, 0.0f, 0.0f);
            ASSERT_NE(shot, nullptr);
            bullets.pushBack(shot);
            layer->addChild(shot, 4);
            run();
            ASSERT_EQ(nets.size(), hit ? 1u : 0u);
            EXPECT_EQ(shot->finished, hit);
            if (hit) {
                EXPECT_EQ(nets[0]->getPosition(), Vec2(500, 300)) << "the net opens where the shot was";
                EXPECT_EQ(nets[0]->getParent(), layer);
            } else {
                EXPECT_GT(shot->getPositionY(), 300) << "a shot that met nothing flies on";
            }
        }
    }
}

// The hunt and the tutorial differ only in their rules: the order of a bird's move and its
// leaving test, and whether a bird that never entered may leave.
TEST_F(FieldStepTest, RulesDecideWhenABirdLeavesAndHooksRunInTheTickOrder) {
    std::vector<const char*> order;
    int removed = 0;
    FieldStep::Rules rules;
    rules.netCovers = [&](AnimalItem*, Net*) { order.push_back("net"); };
    rules.afterNets = [&] { order.push_back("after nets"); };
    rules.beamStrikes = [&](AnimalItem*) { order.push_back("beam"); };
    rules.birdStays = [&](AnimalItem*) { order.push_back("bird stays"); };
    rules.birdRemoved = [&] { ++removed; };

    struct Case {
        const char* what;
        bool moveFirst, outsideIsGone, entered;
        float startX;  // flying right at 20 a tick; the field's edge is at 568 + 853 = 1421
        bool gone;
        float endX;
    };
    const Case cases[] = {
        {"moved, then out: taken out at once", true, false, true, 1405, true, 1425},
        {"tested first: still in, then moved", false, false, true, 1405, false, 1425},
        {"never inside: kept", true, false, false, 1500, false, 1520},
        {"never inside, but outside is gone", true, true, false, 1500, true, 1520},
        {"tested first and outside is gone: not moved again", false, true, false, 1500, true, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        step->releaseAll();
        layer->removeAllChildrenWithCleanup(true);
        removed = 0;
        rules.moveBeforeLeaving = c.moveFirst;
        step->setRules(rules);
        AnimalItem* bird = putBird(Vec2(c.startX, 300));
        bird->initMoveArgs(MOVE_WAY_ANGLE, c.startX, 300, 20.0f);
        bird->setAngle(0.0f);
        bird->hasEntered = c.entered ? 1 : 0;
        bird->retain();
        step->run(Vec2(568, 320), 852, c.outsideIsGone);
        EXPECT_EQ(removed, c.gone ? 1 : 0);
        EXPECT_EQ(std::find(birds.begin(), birds.end(), bird) == birds.end(), c.gone);
        EXPECT_EQ(bird->getParent() == nullptr, c.gone) << "taken out of the layer too";
        EXPECT_FLOAT_EQ(bird->getPositionX(), c.endX);
        bird->release();
    }

    // A net and a beam over the same bird: nets first, then the hook between, then the beam.
    step->releaseAll();
    layer->removeAllChildrenWithCleanup(true);
    order.clear();
    putBird(Vec2(568, 300));
    step->addNet(0, 0, 568, 300, 0.0f);
    nets.back()->catchReady = true;
    step->addLight(568, 36, 0.0f);
    ASSERT_FALSE(lights.empty());
    ASSERT_TRUE(lights.back()->isInLightArea(Vec2(568, 300)));
    step->run(Vec2(568, 320), 852, false);
    EXPECT_EQ(order, (std::vector<const char*>{"net", "after nets", "beam", "bird stays"}));
}

}  // namespace
