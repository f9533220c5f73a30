/*
 * Checks which listeners receive touch and key input, in what order, and how window pixels become
 * design coordinates. Tests register listeners that append to one shared log, send input through
 * the harness or the view, and compare the log with the expected sequence. A one-by-one listener
 * claims a touch by returning true when it begins; only then does it get the later phases, and
 * only then can it swallow the touch. Listeners tied to a node follow draw order and visibility,
 * while fixed priorities run before or after them by sign.
 */
#include "engine/app/Director.h"
#include "engine/app/NullBackend.h"
#include "engine/app/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;
using testsupport::EngineTest;

namespace {

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A one-by-one listener that logs "<name>:<phase>" and claims when `claim` is set.
    EventListenerTouchOneByOne* listen(const std::string& name, bool claim, bool swallow) {
        // The closures append to the fixture's log, so the order of entries across listeners is
        // the order of dispatch. The name is captured by value because the parameter is gone by
        // the time a touch arrives.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The return value is the claim. A listener made with claim false logs only began, even
        // when it is set to swallow.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    Layer* layerAt(int z) {
        Layer* layer = Layer::create();
        scene->addChild(layer, z);
        return layer;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(TouchTest, PriorityOrderFixedNegativeThenFrontMostNodeThenFixedPositive) {
    Layer* back = layerAt(0);
    Layer* front = layerAt(5);
    Layer* middle = layerAt(0);  // same z as back, added later: drawn after it
    Node* childOfBack = Node::create();
    back->addChild(childOfBack, 100);  // high local z, but its parent is drawn behind
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed+1", false, false), 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("back", false, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("childOfBack", false, false), childOfBack);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("front", false, false), front);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed-128", false, false), -128);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("middle", false, false), middle);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed-1", false, false), -1);
    // The scene draws back, childOfBack, middle, front, and touches go the other way round. The
    // child's z of 100 counts among its siblings only and cannot lift it over middle. Registration
    // order is mixed on purpose, and nobody claims, so each listener logs began alone.
    tap(10, 10);
    EXPECT_EQ(log, (Log{"fixed-128:began", "fixed-1:began", "front:began", "middle:began", "childOfBack:began",
                        "back:began", "fixed+1:began"}));
}

namespace {

// Names in the order a draw visits them: negative-z children, the node, the other children.
void drawOrder(Node* node, Log& order) {
    // Sorting comes first because the loop below takes the negative children as a prefix: it stops
    // at the first child with z of 0 or more, and the second loop carries on from the same index.
    node->sortAllChildren();
    size_t i = 0;
    const auto& children = node->getChildren();
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawOrder(children[i], order);
    order.push_back(node->getName());
    for (; i < children.size(); ++i) drawOrder(children[i], order);
}

}  // namespace

TEST_F(TouchTest, NodeListenersAreOfferedTheTouchInReverseDrawOrderAtAnyDepth) {
    // Three levels below the scene with negative, zero and positive z, ties broken by order of
    // addition, a listener on every node (ancestors and descendants alike).
    std::vector<Node*> nodes{scene};
    scene->setName("scene");
    const int zs[] = {0, -1, 2, 0, -2, 1};
    for (int i = 0; i < 4; ++i) {
        Node* layer = Node::create();
        layer->setName("L" + std::to_string(i));
        // The layers get z values 0, 1, -2 and 0, which covers a layer behind the scene node
        // itself and a tie between the first and the last.
        scene->addChild(layer, zs[(i * 5) % 6]);
        nodes.push_back(layer);
        for (int j = 0; j < 3; ++j) {
            Node* child = Node::create();
            child->setName(layer->getName() + "c" + std::to_string(j));
            layer->addChild(child, zs[(i + j * 2) % 6]);
            nodes.push_back(child);
            Node* leaf = Node::create();
            leaf->setName(child->getName() + "l");
            child->addChild(leaf, zs[(i + j) % 6]);
            nodes.push_back(leaf);
        }
    }
    // Registered in a shuffled order so that registration cannot stand in for draw order.
    for (size_t k = 0; k < nodes.size(); ++k) {
        // Stepping by 7 around the list reaches each index once as long as its length is not a
        // multiple of 7. There are 1 + 4 * 7 = 29 nodes, so the order runs 0, 7, 14, 21, 28, 6 and
        // so on.
        Node* node = nodes[(k * 7) % nodes.size()];
        dispatcher()->addEventListenerWithSceneGraphPriority(listen(node->getName(), false, false), node);
    }
    auto expectReverseDrawOrder = [&] {
        Log order;
        // The expectation is worked out from the tree at each call, so the same check still holds
        // after nodes are re-ordered.
        drawOrder(scene, order);
        Log expected;
        for (auto it = order.rbegin(); it != order.rend(); ++it) expected.push_back(*it + ":began");
        log.clear();
        touchDown({10, 10});
        EXPECT_EQ(log, expected);
        // Ends the touch so that the next call starts a new one. Nobody claimed it, so nothing
        // more is logged.
        touchUp({10, 10});
    };
    // Guards the shuffle above: if the tree grew to a multiple of 7 nodes, some would get several
    // listeners and others none.
    ASSERT_NE(nodes.size() % 7, 0u);  // the shuffle visits every node once
    expectReverseDrawOrder();
    // nodes[3] is the leaf under the first child of the first layer, and nodes[1] is that layer.
    // Moving the layer takes its whole subtree along.
    nodes[3]->setLocalZOrder(-5);  // re-ordered at run time, negative: now behind its parent
    nodes[1]->setLocalZOrder(9);   // a whole layer to the front
    expectReverseDrawOrder();
}

TEST_F(TouchTest, ClaimRoutesTheRestOfTheTouchAndSwallowingHidesItFromOthers) {
    Layer* back = layerAt(0);
    Layer* front = layerAt(1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("back", true, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("front", true, false), front);
    // A drag in one step, so one moved entry is expected for each listener that claimed.
    EngineHarness::drag({10, 10}, {20, 20}, 1);
    // Both claim, no swallowing: both get every phase.
    EXPECT_EQ(log, (Log{"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}));

    log.clear();
    // Removes the listener by its node. The one on back stays registered through all three parts,
    // so its missing entries in the second part show the swallowing.
    dispatcher()->removeEventListenersForTarget(front);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("panel", true, true), front);
    EngineHarness::drag({10, 10}, {20, 20}, 1);
    EXPECT_EQ(log, (Log{"panel:began", "panel:moved", "panel:ended"}));

    log.clear();
    dispatcher()->removeEventListenersForTarget(front);
    // Set to swallow but declining the claim, so the touch must still reach back.
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("declines", false, true), front);
    tap(10, 10);
    // A listener that does not claim swallows nothing.
    EXPECT_EQ(log, (Log{"declines:began", "back:began", "back:ended"}));
}

TEST_F(TouchTest, FixedMinus128SwallowerBlocksTheWholeScene) {
    Layer* layer = layerAt(0);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("layer", true, true), layer);
    auto* modal = listen("modal", true, true);
    dispatcher()->addEventListenerWithFixedPriority(modal, -128);
    // The negative fixed priority puts the modal ahead of the layer, although the layer would
    // claim and swallow as well.
    tap(500, 300);
    EXPECT_EQ(log, (Log{"modal:began", "modal:ended"}));
    log.clear();
    // Removing the listener is enough to give the scene its touches back; the layer's own listener
    // was never changed.
    dispatcher()->removeEventListener(modal);
    tap(500, 300);
    EXPECT_EQ(log, (Log{"layer:began", "layer:ended"}));
}

TEST_F(TouchTest, ListenersOfHiddenOffStageOrRemovedNodesAreSkipped) {
    Layer* parent = layerAt(0);
    Node* child = Node::create();
    parent->addChild(child);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("child", true, false), child);

    parent->setVisible(false);  // a hidden ancestor
    tap(1, 1);
    EXPECT_TRUE(log.empty());
    parent->setVisible(true);

    // Carries the child through the time without a parent, so that it can be added again.
    child->retain();
    child->removeFromParentAndCleanup(false);  // off stage but kept with its listener
    tap(1, 1);
    EXPECT_TRUE(log.empty());
    // The listener is silent because its node is off stage, not because it was dropped, and this
    // is why adding the child again is enough to revive it.
    EXPECT_TRUE(dispatcher()->hasListenersForTarget(child));
    parent->addChild(child);
    tap(1, 1);
    EXPECT_EQ(log, (Log{"child:began", "child:ended"}));

    child->removeFromParentAndCleanup(true);  // clean-up drops the listener
    EXPECT_FALSE(dispatcher()->hasListenersForTarget(child));
    child->release();

    Node* doomed = Node::create();
    parent->addChild(doomed);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("doomed", true, false), doomed);
    parent->removeChild(doomed, false);  // destroyed with the next pool drain, no clean-up
    // The removal above left the listener registered. Draining the pool destroys the node, and its
    // destruction has to take the listener along, or the dispatcher would keep one for a dead
    // node.
    stepFrames(1);
    // Zero for the whole dispatcher, so this also confirms that the child's listener went with its
    // cleanup.
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    log.clear();
    tap(1, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, ListenerRemovingItsNodeDuringATouch) {
    Layer* layer = layerAt(0);
    Node* button = Node::create();
    layer->addChild(button);
    auto* l = listen("button", true, true);
    l->onTouchEnded = [&](Touch*, Event*) {
        log.push_back("button:ended");
        // Kept as the last statement, since nothing captured here may be used once the closure is
        // gone. The log entry is therefore written first.
        button->removeFromParent();  // the node, its listener and this closure go away
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("layer", true, false), layer);
    tap(5, 5);
    tap(5, 5);
    // The button swallows the first tap entirely, its end included, although it disappears during
    // that end. The second tap finds no button and goes to the layer.
    EXPECT_EQ(log, (Log{"button:began", "button:ended", "layer:began", "layer:ended"}));
}

TEST_F(TouchTest, ListenerRemovedAndAddedAgainMidTouchGetsNoneOfThatTouch) {
    Layer* layer = layerAt(0);
    EventListenerTouchOneByOne* l = listen("l", true, false);
    // The test's own reference keeps the listener valid between the removal and the second
    // registration.
    l->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    touchDown({10, 10});
    // Removal also drops the claim on the touch in progress. Registering again does not restore
    // it, so the move and the end below leave no entries.
    dispatcher()->removeEventListener(l);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    touchMove({20, 20});
    touchUp({20, 20});
    tap(30, 30);  // a new touch is offered as usual
    EXPECT_EQ(log, (Log{"l:began", "l:began", "l:ended"}));
    l->release();
}

TEST_F(TouchTest, ListenerAddedDuringADispatchWaitsForTheNextTouch) {
    Layer* layer = layerAt(0);
    auto* l = listen("first", false, false);
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        // Priority -5 would sort ahead of the running listener, so an entry from it in this
        // dispatch would show that the list was changed while being walked.
        dispatcher()->addEventListenerWithFixedPriority(listen("late", false, false), -5);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    touchDown({1, 1});
    EXPECT_EQ(log, (Log{"first:began"}));
    touchUp({1, 1});
}

TEST_F(TouchTest, AllAtOnceGetsWhatOneByOneDidNotSwallow) {
    Layer* layer = layerAt(0);
    auto* all = EventListenerTouchAllAtOnce::create();
    std::vector<int> seen;
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) seen.push_back(t->getId());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, layer);
    auto* swallower = listen("swallower", false, true);
    // Replaces the logging callback and claims touch 1 only. Swallowing follows the claim touch by
    // touch, so touches 0 and 2 pass on and seen becomes 0, 2.
    swallower->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    dispatcher()->addEventListenerWithFixedPriority(swallower, -1);
    touchDown({1, 1}, 0);
    touchDown({2, 2}, 1);
    touchDown({3, 3}, 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    // Ends all three touches, the swallowed one included, so that none stays down after the test.
    for (int id : {0, 1, 2}) touchUp({1, 1}, id);
}

TEST_F(TouchTest, WindowPixelsMapToDesignUnitsWithIndependentStretch) {
    // A 2272 x 960 window: x is stretched by 2, y by 1.5, and pixel y runs downward.
    EngineHarness::backend().setFramePixelSize({2272, 960});
    stepFrames(1);
    View* view = Director::getInstance()->getOpenGLView();
    Vec2 got;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        got = t->getLocation();
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(l, -1);
    struct Case {
        float px, py, x, y;
    };
    // Design x is px / 2 and design y is 640 - py / 1.5. For pixel (200, 900) that gives 100 and
    // 640 - 600 = 40; pixel (0, 0), the top left corner, becomes (0, 640).
    for (const Case& c :
         {Case{0, 0, 0, 640}, Case{2272, 960, 1136, 0}, Case{1136, 480, 568, 320}, Case{200, 900, 100, 40}}) {
        view->handleTouchesBegin(3, c.px, c.py);
        EXPECT_FLOAT_EQ(got.x, c.x);
        EXPECT_FLOAT_EQ(got.y, c.y);
        // Each touch is ended before the next begins, so id 3 is free again and the callback runs
        // for each case.
        view->handleTouchesEnd(3, c.px, c.py);
    }
    // Stretching the window changes only the mapping; the design size that layouts rely on stays
    // the same.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1136, 640));
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), Size(1136, 640));
}

TEST_F(TouchTest, TouchKeepsStartPreviousAndCurrentLocation) {
    Vec2 start, previous, current;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Overwritten by each move, so the values checked are those of the second one: start is still
    // (10, 10), previous is where the first move ended, and current is (30, 40).
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        current = t->getLocation();
    };
    dispatcher()->addEventListenerWithFixedPriority(l, -1);
    touchDown({10, 10});
    touchMove({20, 15});
    touchMove({30, 40});
    touchUp({30, 40});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(20, 15));
    EXPECT_EQ(current, Vec2(30, 40));
}

TEST_F(TouchTest, BackKeyReachesKeyboardListenersAsCode6) {
    Layer* layer = layerAt(0);
    std::vector<std::string> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("down " + std::to_string(static_cast<int>(code)));
    };
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("up " + std::to_string(static_cast<int>(code)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyboard, layer);
    pressBack();
    EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6"}));
    // Keyboard listeners tied to a node follow its visibility as touch listeners do, so the second
    // press adds nothing to the two entries.
    layer->setVisible(false);
    pressBack();
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(TouchTest, TheObserverSeesEveryInputAndOnlyReplayedInputPassesWhileLiveInputIsOff) {
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("a", true, true), layerAt(0));
    View* view = Director::getInstance()->getOpenGLView();
    std::vector<View::Input> seen;
    view->setInputObserver([&seen](const View::Input& input) { seen.push_back(input); });
    view->handleTouchesBegin(0, 10, 10);
    view->handleTouchesEnd(0, 12, 10);
    view->handleKey(6, true);
    // An assertion, because the lines below index into seen and must not run past its end.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, View::Input::Kind::Begin);
    EXPECT_EQ(seen[1].kind, View::Input::Kind::End);
    EXPECT_FLOAT_EQ(seen[1].x, 12.0f);
    EXPECT_EQ(seen[2].kind, View::Input::Kind::Key);
    EXPECT_EQ(seen[2].id, 6);
    EXPECT_TRUE(seen[2].pressed);
    EXPECT_EQ(log, (Log{"a:began", "a:ended"}));

    log.clear();
    seen.clear();
    // Live input is now dropped before it reaches either the listeners or the observer, so a stray
    // click cannot disturb a replay.
    view->setLiveInputEnabled(false);
    view->handleTouchesBegin(0, 10, 10);  // the mouse during a replay
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(seen.empty());
    // Replayed input takes the normal path despite the switch: the listener claims it and the
    // observer records it again, hence the two entries in seen.
    view->replay({View::Input::Kind::Begin, 1, 20, 20, false});
    view->replay({View::Input::Kind::End, 1, 20, 20, false});
    EXPECT_EQ(log, (Log{"a:began", "a:ended"}));
    EXPECT_EQ(seen.size(), 2u);
    view->setLiveInputEnabled(true);
    // The observer refers to the local vector, so it must be detached before the test returns.
    view->setInputObserver({});
}
