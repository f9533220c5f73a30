#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "tests/support/EngineHarness.h"

#include <vector>

using namespace engine;
using testsupport::EngineTest;

namespace {

class ScrollWheelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }
    // A list of `content` behind a 200 x 100 view with its lower left corner at `at`.
    ScrollView* list(ScrollView::Direction direction, const Size& content, const Vec2& at) {
        ScrollView* view = ScrollView::create({200, 100});
        view->setDirection(direction);
        view->setPosition(at);
        view->setContentSize(content);
        scene->addChild(view);
        return view;
    }
    Scene* scene = nullptr;
};

// A turn away from the user shows the start of the list (its top, its left end), a turn toward
// the user the rest; the content stops where a drag stops.
TEST_F(ScrollWheelTest, TheWheelMovesAListWithinTheEndsOfADrag) {
    ScrollView* rows = list(ScrollView::Direction::VERTICAL, {200, 400}, {100, 100});
    rows->setContentOffset(rows->minContainerOffset());  // the top in view
    ASSERT_EQ(rows->getContentOffset(), Vec2(0, -300));
    scroll({150, 150}, 1);
    EXPECT_EQ(rows->getContentOffset(), Vec2(0, -300)) << "already at the top";
    scroll({150, 150}, -1);
    EXPECT_EQ(rows->getContentOffset(), Vec2(0, -300 + ScrollView::WHEEL_STEP));
    scroll({150, 150}, -10);
    const Vec2 wheelEnd = rows->getContentOffset();
    testsupport::EngineHarness::drag({150, 110}, {150, 900}, 10);
    stepSeconds(1.0);
    EXPECT_EQ(wheelEnd, rows->getContentOffset()) << "the wheel's end is the drag's end";
    EXPECT_EQ(wheelEnd, Vec2(0, 0));
    scroll({150, 150}, 2);
    EXPECT_EQ(rows->getContentOffset(), Vec2(0, -2 * ScrollView::WHEEL_STEP));

    ScrollView* cards = list(ScrollView::Direction::HORIZONTAL, {600, 100}, {400, 300});
    scroll({500, 350}, -1);
    EXPECT_EQ(cards->getContentOffset(), Vec2(-ScrollView::WHEEL_STEP, 0));
    scroll({500, 350}, 5);
    EXPECT_EQ(cards->getContentOffset(), Vec2(0, 0));
    scroll({500, 350}, -20);
    EXPECT_EQ(cards->getContentOffset(), cards->minContainerOffset());
    EXPECT_EQ(rows->getContentOffset(), Vec2(0, -2 * ScrollView::WHEEL_STEP)) << "only the list under the pointer";
}

// A turn outside every list, over a hidden list or one whose touch is off reaches what lies
// below; over a list it stops there, and of two overlapping lists the front one takes it.
TEST_F(ScrollWheelTest, OnlyTheFrontListUnderThePointerTakesTheTurn) {
    Layer* below = Layer::create();
    scene->addChild(below, -1);
    int belowTurns = 0;
    auto* listener = EventListenerMouse::create();
    listener->onMouseScroll = [&](EventMouse* event) {
        ++belowTurns;
        EXPECT_EQ(event->getScrollNotches(), -1);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    ScrollView* back = list(ScrollView::Direction::HORIZONTAL, {600, 100}, {100, 100});
    ScrollView* front = list(ScrollView::Direction::HORIZONTAL, {600, 100}, {150, 100});
    scroll({600, 500}, -1);
    EXPECT_EQ(belowTurns, 1);
    scroll({200, 150}, -1);
    EXPECT_EQ(front->getContentOffset().x, -ScrollView::WHEEL_STEP);
    EXPECT_EQ(back->getContentOffset().x, 0.0f);
    EXPECT_EQ(belowTurns, 1);

    front->setVisible(false);
    scroll({200, 150}, -1);
    EXPECT_EQ(back->getContentOffset().x, -ScrollView::WHEEL_STEP);
    back->setTouchEnabled(false);
    scroll({200, 150}, -1);
    EXPECT_EQ(back->getContentOffset().x, -ScrollView::WHEEL_STEP);
    EXPECT_EQ(belowTurns, 2);
}

// The wheel is input like any other: the observer sees it and a replay brings it back.
TEST_F(ScrollWheelTest, TheObserverSeesATurnAndAReplayRepeatsIt) {
    ScrollView* cards = list(ScrollView::Direction::HORIZONTAL, {600, 100}, {100, 100});
    View* view = Director::getInstance()->getOpenGLView();
    std::vector<View::Input> seen;
    view->setInputObserver([&seen](const View::Input& input) { seen.push_back(input); });
    const Vec2 pixel = view->designToPixel({150, 150});
    view->handleMouseScroll(pixel.x, pixel.y, -2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, View::Input::Kind::Scroll);
    EXPECT_EQ(seen[0].id, -2);
    EXPECT_EQ(cards->getContentOffset().x, -2 * ScrollView::WHEEL_STEP);
    view->setInputObserver({});
    view->setLiveInputEnabled(false);
    view->handleMouseScroll(pixel.x, pixel.y, -1);  // the mouse during a replay
    EXPECT_EQ(cards->getContentOffset().x, -2 * ScrollView::WHEEL_STEP);
    view->replay(seen[0]);
    EXPECT_EQ(cards->getContentOffset().x, -4 * ScrollView::WHEEL_STEP);
    view->setLiveInputEnabled(true);
}

}  // namespace
