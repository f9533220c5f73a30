/*
 * Checks how a node converts coordinates, orders and tints its children, and shuts its subtree
 * down. Each test builds a small tree, hangs it under the running scene from SetUp, and checks
 * returned values or what remains after some frames. A new node is held by the autorelease pool
 * until a parent or a retain holds it, and stepping a frame drains that pool. A frame lasts 0.02
 * s, which the timing expectations build on.
 */
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;
using testsupport::EngineTest;

namespace {

class NodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }
    Scene* scene = nullptr;
};

void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

// Records its own enter/exit/cleanup calls into a shared log.
struct Probe : Node {
    std::vector<std::string>* log = nullptr;
    std::string label;
    // The creator's reference goes to the autorelease pool, so the caller must give the probe a
    // parent before the pool is next drained. The log is borrowed and has to outlive the probe's
    // last callback.
    static Probe* make(std::vector<std::string>* log, const std::string& label) {
        auto* p = new Probe();
        p->log = log;
        p->label = label;
        p->autorelease();
        return p;
    }
    // The base call comes first and reaches the children, so a child's entry lands in the log
    // before its parent's. Logging first would reverse the order the test expects.
    void onEnter() override {
        Node::onEnter();
        log->push_back(label + " enter");
    }
    void onExit() override {
        Node::onExit();
        log->push_back(label + " exit");
    }
    void cleanup() override {
        Node::cleanup();
        log->push_back(label + " cleanup");
    }
};

}  // namespace

TEST_F(NodeTest, ConversionUnderRotationScaleAndAnchor) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        float rotation, scaleX, scaleY;
        Vec2 local, world;
    };
    // World is position + rotate(scale * (local - anchor * size)). In "scale about anchor" the
    // anchor point is (20, 10): local (40, 20) leaves (20, 10), scales by (2, 3) to (40, 30) and
    // lands at (140, 80). In "rotate about anchor" (40, 10) leaves (20, 0), which the clockwise
    // quarter turn makes (0, -20), giving (100, 30).
    const std::vector<Case> cases = {
        {"plain", {100, 50}, {0, 0}, {40, 20}, 0, 1, 1, {10, 5}, {110, 55}},
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {40, 20}, 0, 1, 1, {20, 10}, {100, 50}},
        {"scale about anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 0, 2, 3, {40, 20}, {140, 80}},
        // Clockwise: the node's +x points down the screen after 90 degrees.
        {"rotate 90 clockwise", {100, 50}, {0, 0}, {40, 20}, 90, 1, 1, {10, 0}, {100, 40}},
        {"rotate about anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 90, 1, 1, {40, 10}, {100, 30}},
        {"rotate and scale", {0, 0}, {0, 0}, {10, 10}, 180, 2, 0.5f, {3, 4}, {-6, -2}},
        {"anchor top right", {500, 300}, {1, 1}, {100, 50}, 0, 1, 1, {0, 0}, {400, 250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setRotation(c.rotation);
        n->setScale(c.scaleX, c.scaleY);
        scene->addChild(n);
        expectNear(n->convertToWorldSpace(c.local), c.world);
        expectNear(n->convertToNodeSpace(c.world), c.local);
        scene->removeChild(n);
    }
}

TEST_F(NodeTest, ConversionThroughAParentChain) {
    Node* parent = Node::create();
    parent->setContentSize({200, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(568, 320);
    parent->setRotation(-90);  // counter-clockwise quarter turn
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(150, 50);  // 50 right of the parent's centre
    parent->addChild(child);
    scene->addChild(parent);
    // 50 to the right in the parent, doubled, turned a quarter counter-clockwise: 100 up.
    expectNear(child->convertToWorldSpaceAR({0, 0}), {568, 420});
    // The AR calls measure from the anchor point, so (0, 0) stands for the child's position rather
    // than its lower left corner.
    expectNear(child->convertToNodeSpaceAR({568, 420}), {0, 0});
    expectNear(parent->convertToNodeSpace({568, 320}), {100, 50});
    // The box is in the parent's coordinates: its left edge is 150 - 0.5 * 10 = 145, and the
    // parent's scale of 2 leaves the width at 10.
    Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 145);
    EXPECT_FLOAT_EQ(box.size.width, 10);
}

TEST_F(NodeTest, ANodeFoldedToNothingContainsNoPoint) {
    // Scale 0 on either axis, on the node or on an ancestor: no world point maps back into it,
    // least of all the origin an identity inverse would give.
    struct Case {
        const char* name;
        float scaleX, scaleY, parentScale;
    };
    const Case cases[] = {{"both axes", 0, 0, 1}, {"x only", 0, 1, 1}, {"y only", 1, 0, 1}, {"folded parent", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        Node* n = Node::create();
        n->setContentSize({100, 100});
        n->setScale(c.scaleX, c.scaleY);
        parent->addChild(n);
        scene->addChild(parent);
        EXPECT_FALSE(n->getNodeToWorldTransform().isInvertible());
        const Rect inside(0, 0, 100, 100);
        // These points lie inside the rectangle, so a conversion that returned its input unchanged
        // would fail here.
        for (Vec2 world : {Vec2(0, 0), Vec2(10, 10), Vec2(50, 50)})
            EXPECT_FALSE(inside.containsPoint(n->convertToNodeSpace(world)));
        scene->removeChild(parent);
    }
    Node* n = Node::create();
    // Tiny is not folded: a scale of 0.001 gives a determinant of only 0.000001 but still inverts,
    // multiplying by 1000. Too coarse a tolerance on the determinant would break this.
    n->setScale(0.001f);
    scene->addChild(n);
    EXPECT_TRUE(n->getNodeToWorldTransform().isInvertible());
    expectNear(n->convertToNodeSpace({1, 2}), {1000, 2000});
}

TEST_F(NodeTest, LayersAndScenesArePlacedByTheirCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1136, 640));
    layer->setPosition(10, 20);
    layer->setScale(0.5f);  // scales about its centre
    scene->addChild(layer);
    // The position names the corner while scaling keeps the centre still. Halving 1136 x 640
    // leaves margins of 284 and 160, so the corner shows at (294, 180).
    expectNear(layer->convertToWorldSpace({0, 0}), {10 + 284, 20 + 160});
    EXPECT_EQ(scene->getBoundingBox(), Rect(0, 0, 1136, 640));
}

TEST_F(NodeTest, ZOrderWithStableOrderOfAdditionAndReorder) {
    Node* parent = Node::create();
    std::vector<Node*> nodes;
    for (int z : {3, -1, 0, 3, 0, -1}) {
        Node* n = Node::create();
        parent->addChild(n, z, static_cast<int>(nodes.size()));
        nodes.push_back(n);
    }
    auto order = [&] {
        parent->sortAllChildren();
        std::vector<int> tags;
        for (Node* n : parent->getChildren()) tags.push_back(n->getTag());
        return tags;
    };
    // Tags are indices into nodes, with z values 3, -1, 0, 3, 0, -1. The -1s come first as 1, 5,
    // then the 0s as 2, 4, then the 3s as 0, 3.
    EXPECT_EQ(order(), (std::vector<int>{1, 5, 2, 4, 0, 3}));
    nodes[2]->setLocalZOrder(3);  // re-ordered: last among the 3s
    EXPECT_EQ(order(), (std::vector<int>{1, 5, 4, 0, 3, 2}));
    EXPECT_EQ(parent->getChildByTag(4), nodes[4]);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->removeChildByTag(4);
    EXPECT_EQ(order(), (std::vector<int>{1, 5, 0, 3, 2}));
    scene->addChild(parent);
    Node* deep = Node::create();
    nodes[0]->addChild(deep, 0, 4242);
    EXPECT_EQ(EngineHarness::findByTag(4242), deep);
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getOpacity(), 255);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(255, 0, 128));
    // This changes what the child hands down, not what it receives: the grandchild returns to its
    // own 255 while the child stays at 64.
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    parent->addChild(late);  // joins with the parent's displayed values
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, EnterExitAndCleanupReachTheWholeSubtree) {
    std::vector<std::string> log;
    Probe* parent = Probe::make(&log, "parent");
    parent->addChild(Probe::make(&log, "child"));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    parent->removeFromParent();
    // Each phase finishes for the whole subtree before the next begins, and removeFromParent
    // without an argument includes the cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"child enter", "parent enter", "child exit", "parent exit",
                                             "child cleanup", "parent cleanup"}));
}

TEST_F(NodeTest, CleanupStopsActionsTimersAndListenersOfTheSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int fires = 0;
    child->schedule([&](float) { ++fires; }, 0.0f, "t");
    child->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
    stepFrames(5);
    EXPECT_EQ(fires, 5);
    // The stepped frames have drained the pool, so the scene holds the last reference. Without
    // this retain the removal would destroy the subtree the test still examines.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->hasListenersForTarget(child));
    float x = child->getPositionX();
    // Going back on stage would resume anything merely paused, so the unchanged count and position
    // show that timer and action are gone.
    scene->addChild(parent);
    stepFrames(5);
    EXPECT_EQ(fires, 5);
    EXPECT_EQ(child->getPositionX(), x);
    parent->release();
}

TEST_F(NodeTest, RemovedWithoutCleanupKeepsEverythingPaused) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.2f, {10, 0}));
    stepFrames(5);
    n->retain();
    n->removeFromParentAndCleanup(false);
    // These 0.4 s would be enough to finish the 0.2 s move. Only the 5 frames on stage count, 0.1
    // s or half the way, so x stays at 5 until the node returns.
    stepFrames(20);
    EXPECT_NEAR(n->getPositionX(), 5.0f, 1e-4);
    scene->addChild(n);
    stepFrames(5);
    EXPECT_EQ(n->getPositionX(), 10.0f);
    n->release();
}

TEST_F(NodeTest, ParentsRetainChildrenAndThePoolDropsTheRest) {
    int64_t before = Ref::liveCount();
    Node* kept = Node::create();
    Node::create();  // nobody keeps this one
    scene->addChild(kept);
    EXPECT_EQ(Ref::liveCount(), before + 2);
    // Until now the pool held both nodes. The frame drains it, which destroys the node without a
    // parent and leaves the scene's reference as the only one on the other.
    stepFrames(1);
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    scene->removeChild(kept);
    EXPECT_EQ(Ref::liveCount(), before);
}
