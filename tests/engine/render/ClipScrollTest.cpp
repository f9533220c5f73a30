/*
 * Draws clipping nodes and scroll views and reads single pixels back to see what was cut away. The
 * scroll view tests also send drags and taps through the engine harness, then compare the content
 * offset with values worked out from the view and content sizes. Each test runs once for each
 * render target listed at the end, with the fixture opening the target given as its parameter.
 */
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class ClipScrollTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override { SetUpWith(GetParam()); }
};

TEST_P(ClipScrollTest, ClippingNodeCutsItsChildrenToTheStencil) {
    DrawNode* stencil = DrawNode::create();
    // With the node's offset of 50 the square covers x 150 to 250 and y 100 to 200 on screen. The
    // probes below lie 5 units inside or outside its edges.
    stencil->drawSolidRect({100, 100}, {200, 200}, {1, 1, 1, 1});
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create({255, 0, 0, 255}));
    clip->setPosition(50, 0);  // the stencil moves with the clipping node
    show(clip);
    EXPECT_TRUE(near(at(155, 105), RED));
    EXPECT_TRUE(near(at(245, 195), RED));
    EXPECT_TRUE(near(at(145, 150), BLACK));
    EXPECT_TRUE(near(at(255, 150), BLACK));
    EXPECT_TRUE(near(at(200, 95), BLACK));
    EXPECT_TRUE(near(at(200, 205), BLACK));
    EXPECT_TRUE(near(at(500, 500), BLACK));

    // Nested clips intersect; a plain node as stencil clips to its content box.
    Node* inner = Node::create();
    // The inner box is 300 high, taller than the outer stencil. The probe at y = 210 is inside the
    // box but above the outer edge at 200, so it stays black only if both clips apply.
    inner->setContentSize({30, 300});
    inner->setPosition(120, 0);
    ClippingNode* nested = ClippingNode::create(inner);
    nested->addChild(LayerColor::create({0, 255, 0, 255}));
    clip->addChild(nested);
    drawFrame();
    EXPECT_TRUE(near(at(185, 150), GREEN));  // 50 + 120 .. 50 + 150
    EXPECT_TRUE(near(at(165, 150), RED));
    EXPECT_TRUE(near(at(185, 210), BLACK));
}

TEST_P(ClipScrollTest, ScrollViewDragsAlongItsAxisStopsAtItsEndsAndClips) {
    Scene* scene = Scene::create();
    // Counts the touches that reach a layer underneath the scroll view. That listener claims its
    // touch, yet the view must still scroll.
    int belowBegan = 0;
    Layer* below = Layer::create();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++belowBegan;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    scene->addChild(below);

    ScrollView* view = ScrollView::create({200, 100});
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setPosition(100, 100);
    // Content 600 wide in a view 200 wide can move by 200 - 600 = -400 at most, so valid x offsets
    // run from -400 to 0.
    view->setContentSize({600, 100});
    const Color4B colours[] = {RED, GREEN, BLUE};
    for (int i = 0; i < 3; ++i) {
        LayerColor* block = LayerColor::create(colours[i], 200, 100);
        // Block i starts at 200 * i, so an offset of -200 * i fills the view with exactly that
        // block.
        block->setPosition(200.0f * i, 0);
        view->getContainer()->addChild(block);
    }
    scene->addChild(view);
    Director::getInstance()->runWithScene(scene);
    drawFrame();
    EXPECT_TRUE(near(at(150, 150), RED));
    // The view ends at x = 300. Without clipping the green block would cover this point.
    EXPECT_TRUE(near(at(350, 150), BLACK)) << "the container is clipped to the view";
    EXPECT_EQ(view->minContainerOffset(), Vec2(-400, 0));

    // A slow drag: the content follows the finger exactly (then glides on only a little).
    testsupport::EngineHarness::drag({280, 150}, {80, 190}, 50);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_NEAR(view->getContentOffset().x, -200.0f, 0.01f);
    EXPECT_EQ(view->getContentOffset().y, 0.0f) << "only the horizontal axis moves";
    drawFrame();
    EXPECT_TRUE(near(at(150, 150), GREEN));
    EXPECT_EQ(belowBegan, 1) << "the scroll view shares its touches";

    // The finger goes 1180 further left, far beyond the 200 units that remain, so the offset must
    // stop at exactly -400.
    testsupport::EngineHarness::drag({280, 150}, {-900, 150}, 10);
    drawFrame();
    EXPECT_EQ(view->getContentOffset().x, -400.0f);
    EXPECT_TRUE(near(at(150, 150), BLUE));

    // A tap does not move, so the flag left set by the drag must be cleared again.
    tap(150, 150);
    EXPECT_FALSE(view->isTouchMoved());
    tap(500, 500);  // outside the view: not claimed, the offset stays
    EXPECT_EQ(view->getContentOffset().x, -400.0f);

    view->setContentOffset({-100, 0});
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    // An offset set directly is held to the same range: 50 lies past the upper end and becomes 0.
    view->setContentOffset({50, 0});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_P(ClipScrollTest, AFlickGlidesOnAndSlowsDown) {
    ScrollView* view = ScrollView::create({200, 100});
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize({200, 2000});
    // Here the offset is 100 - 2000 = -1900. Starting at this end leaves 1900 units of travel, so
    // the flick has room to glide.
    view->setContentOffset(view->minContainerOffset());  // the top of the content in view
    EXPECT_EQ(view->getContentOffset().y, -1900.0f);
    show(view);
    // The finger moves up 60 units in few steps, so the content still has speed when it is let go.
    testsupport::EngineHarness::drag({100, 20}, {100, 80}, 3);
    float released = view->getContentOffset().y;
    stepFrames(5);
    float later = view->getContentOffset().y;
    EXPECT_GT(later, released);
    stepSeconds(3);
    float settled = view->getContentOffset().y;
    stepFrames(10);
    // Exact equality demands that the glide really ends and does not creep on by tiny amounts.
    EXPECT_EQ(view->getContentOffset().y, settled);
    EXPECT_LE(settled, 0.0f);
}

TEST_P(ClipScrollTest, TheScrollBarShowsWhichPartIsInViewAlongTheScrollingAxis) {
    ScrollView* view = ScrollView::create({200, 100});
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setContentSize({800, 100});
    EXPECT_EQ(view->getScrollBarRect(), Rect::ZERO) << "off unless asked for";
    view->setScrollBarEnabled(true);
    const float t = ScrollView::SCROLL_BAR_THICKNESS, m = ScrollView::SCROLL_BAR_MARGIN;
    EXPECT_EQ(view->getScrollBarRect(), Rect(0, m, 50, t)) << "a quarter of the content is in view";
    view->setContentOffset({-300, 0});
    // The bar is 200 * 200 / 800 = 50 long and starts at 300 / 800 * 200 = 75. At the far end it
    // starts at 150 and so finishes flush with the view's edge.
    EXPECT_EQ(view->getScrollBarRect(), Rect(75, m, 50, t));
    view->setContentOffset(view->minContainerOffset());
    EXPECT_EQ(view->getScrollBarRect(), Rect(150, m, 50, t));
    view->setPosition(100, 100);
    show(view);
    // The view starts at x = 100 and the bar covers 150 to 200 within it, so 275 is the bar's
    // middle and 200 lies beside it.
    EXPECT_TRUE(near(at(275, 100 + m + t / 2), {150, 150, 150, 255}, 40)) << at(275, 100 + m + t / 2);
    EXPECT_TRUE(near(at(200, 100 + m + t / 2), BLACK));

    view->setContentSize({200, 100});
    EXPECT_EQ(view->getScrollBarRect(), Rect::ZERO) << "nothing to scroll";

    // Vertical: along the right edge, at the top while the content's top is in view.
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize({200, 400});
    view->setContentOffset(view->minContainerOffset());
    // The bar is 100 * 100 / 400 = 25 long. At offset -300 it starts at 300 / 400 * 100 = 75 and
    // reaches the top edge at 100.
    EXPECT_EQ(view->getScrollBarRect(), Rect(200 - m - t, 75, t, 25));
    view->setContentOffset({0, 0});
    EXPECT_EQ(view->getScrollBarRect(), Rect(200 - m - t, 0, t, 25));
}

INSTANTIATE_TEST_SUITE_P(Targets, ClipScrollTest, ::testing::Values(Target::OpenGL, Target::Software, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
