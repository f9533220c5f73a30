/*
 * Drives a panel derived from QMExitableLayer through opening, quitting and removal in a running
 * scene, with time advanced by hand. Quitting has two stages: onQuit calls the exit callback at
 * once and starts a shrink, and quitCallback takes the panel out of its parent when the shrink
 * ends. Small helper layers count callbacks, removals and touches, so the tests can tell how often
 * a stage ran and when.
 */
#include "ccgamelibs/QMExitableLayer.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Counts the removals the base performs.
class CountingPanel : public QMExitableLayer {
public:
    static CountingPanel* create() { return createAutoreleased<CountingPanel>(); }
    void quitCallback() override {
        ++removals;
        // The base call does the actual removal; without it the panel would stay in the scene
        // after its shrink.
        QMExitableLayer::quitCallback();
    }
    int removals = 0;
};

class Opener : public Layer {
public:
    static Opener* create() { return createAutoreleased<Opener>(); }
    void panelClosed() { ++exits; }
    int exits = 0;
};

// A screen layer beneath the panel that counts the touches it is offered.
class TouchCounter : public Layer {
public:
    static TouchCounter* create() { return createAutoreleased<TouchCounter>(); }
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        // The listener takes its priority from the layer's place in the scene, so a panel added at
        // z 5 is offered a touch before this layer at z 0.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    int touches = 0;
};

class QMExitableLayerTest : public testsupport::EngineTest {};

TEST_F(QMExitableLayerTest, SwallowsEveryTouchWhileOpen) {
    Scene* scene = runEmptyScene();
    auto* screen = TouchCounter::create();
    scene->addChild(screen, 0);
    auto* panel = CountingPanel::create();
    scene->addChild(panel, 5, PANEL_TAG);
    stepFrames(1);

    // The taps land near one corner, at the centre and near the opposite corner, so a panel
    // covering just part of the window would let one through.
    for (auto [x, y] : {std::pair{10.0f, 10.0f}, {568.0f, 320.0f}, {1130.0f, 630.0f}}) tap(x, y);
    EXPECT_EQ(screen->touches, 0);

    panel->onQuit();
    stepSeconds(0.6);
    ASSERT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);
    // The same kind of tap now arrives, which proves that the zero above came from the panel and
    // not from a deaf counter.
    tap(568, 320);
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(QMExitableLayerTest, QuitTwiceCallsTheExitCallbackTwiceAndRemovesOnceWhenTheFirstShrinkEnds) {
    Scene* scene = runEmptyScene();
    auto* opener = Opener::create();
    scene->addChild(opener);
    auto* panel = CountingPanel::create();
    // The extra reference keeps the panel alive after the scene drops it, so its parent and
    // counters can still be read; the release at the end balances it.
    panel->retain();
    panel->setExitCallback(opener, &Opener::panelClosed);
    scene->addChild(panel, 5, PANEL_TAG);
    stepFrames(1);

    EXPECT_FALSE(panel->isQuitting());
    panel->onQuit();
    EXPECT_TRUE(panel->isQuitting());
    EXPECT_EQ(opener->exits, 1) << "the exit callback runs before the shrink";
    EXPECT_EQ(panel->getParent(), scene);

    stepSeconds(0.2);
    panel->onQuit();
    EXPECT_EQ(opener->exits, 2);

    // The shrink must end between 0.46 and 0.52 s after the first quit. Had the second quit at 0.2
    // s restarted it, the panel would still have its parent at 0.52 s.
    stepSeconds(0.26);  // 0.46 s after the first quit
    EXPECT_EQ(panel->getParent(), scene);
    EXPECT_LT(panel->getScale(), 1.0f);
    stepSeconds(0.06);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(panel->removals, 1);
    // A second shrink or a delayed removal would have shown up within this extra second.
    stepSeconds(1.0);
    EXPECT_EQ(panel->removals, 1);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
    panel->release();
}

TEST_F(QMExitableLayerTest, WithoutAnExitCallbackItClosesQuietlyAndALaterCallReplacesTheTarget) {
    Scene* scene = runEmptyScene();
    auto* first = Opener::create();
    auto* second = Opener::create();
    scene->addChild(first);
    scene->addChild(second);

    auto* silent = CountingPanel::create();
    scene->addChild(silent, 1, PANEL_TAG);
    silent->onQuit();
    stepSeconds(0.6);
    EXPECT_EQ(scene->getChildByTag(PANEL_TAG), nullptr);

    auto* panel = CountingPanel::create();
    panel->setExitCallback(first, &Opener::panelClosed);
    panel->setExitCallback(second, &Opener::panelClosed);
    scene->addChild(panel, 1, PANEL_TAG);
    panel->onQuit();
    EXPECT_EQ(first->exits, 0);
    EXPECT_EQ(second->exits, 1);
    stepSeconds(0.6);
}

}  // namespace
