/*
 * Runs actions on a node inside a running scene and checks where they end, on which frame, and
 * what happens on the way. Time moves only through the harness in steps of 0.02 s, so an expected
 * frame count is the duration divided by 0.02: 1 s is 50 frames. A table of cases covers the end
 * states, with the node reset before each row. The other tests stop partway to look at callbacks,
 * leftover time, easing overshoot and nodes that are off stage.
 */
#include "engine/actions/ActionManager.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseExponentialOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineTest;

namespace {

// Gives each test a new node that is already in a running scene, because actions do not advance on
// a node that is off stage. The base SetUp comes first so that the engine is ready before a node
// or scene is created.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        runEmptyScene()->addChild(node);
    }
    // Frames until the node has no running action (0 when it had none), at most `limit`.
    int framesUntilIdle(int limit = 10000) {
        int frames = 0;
        // The limit keeps an action that never finishes from hanging the test; the function then
        // returns the limit, which matches no expected count.
        while (node->getNumberOfRunningActions() > 0 && frames < limit) {
            stepFrames(1);
            ++frames;
        }
        return frames;
    }
    Node* node = nullptr;
};

// One row of the end-state table. The row holds a factory instead of an action, so each action is
// built only when its turn comes, after the node has been reset, and no action is shared between
// rows.
struct EndCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
    int frames;  // 0.02 s frames until the action is done
    Vec2 position;
    // Rotation is not wrapped into one turn: a rotation to 720 must read back as 720, not 0.
    float rotation;
    float scaleX, scaleY;
    uint8_t opacity;
    bool visible;
};

}  // namespace

// Every action starts on a node at (100, 50), rotation 10, scale 2 x 1, opacity 200, visible.
TEST_F(ActionTest, EndTimesAndEndStates) {
    // clang-format off
    const std::vector<EndCase> cases = {
        {"move to", [] { return MoveTo::create(1.0f, {300, 400}); }, 50, {300, 400}, 10, 2, 1, 200, true},
        {"move by", [] { return MoveBy::create(0.5f, {-20, 30}); }, 25, {80, 80}, 10, 2, 1, 200, true},
        {"jump by", [] { return JumpBy::create(0.4f, {10, 0}, 20, 2); }, 20, {110, 50}, 10, 2, 1, 200, true},
        {"rotate to 720", [] { return RotateTo::create(0.3f, 720); }, 15, {100, 50}, 720, 2, 1, 200, true},
        {"rotate by", [] { return RotateBy::create(0.3f, -40); }, 15, {100, 50}, -30, 2, 1, 200, true},
        {"scale to", [] { return ScaleTo::create(0.2f, 0.5f); }, 10, {100, 50}, 10, 0.5f, 0.5f, 200, true},
        {"scale to x/y", [] { return ScaleTo::create(0.2f, 3.0f, 4.0f); }, 10, {100, 50}, 10, 3, 4, 200, true},
        {"scale by", [] { return ScaleBy::create(0.3f, 1.5f); }, 15, {100, 50}, 10, 3, 1.5f, 200, true},
        {"scale by then reverse",
         [] {
             // Reversing a scale divides by the same factor: x goes 2, 2.4, 2 and y goes 1, 1.2,
             // 1. The two parts of 0.3 s add up to 30 frames.
             auto* s = ScaleBy::create(0.3f, 1.2f);
             return Sequence::create(s, s->reverse());
         },
         30, {100, 50}, 10, 2, 1, 200, true},
        {"fade to", [] { return FadeTo::create(0.5f, 40); }, 25, {100, 50}, 10, 2, 1, 40, true},
        {"fade in", [] { return FadeIn::create(0.1f); }, 5, {100, 50}, 10, 2, 1, 255, true},
        {"fade out", [] { return FadeOut::create(0.1f); }, 5, {100, 50}, 10, 2, 1, 0, true},
        {"blink restores visibility", [] { return Blink::create(0.5f, 3); }, 25, {100, 50}, 10, 2, 1, 200, true},
        {"delay", [] { return DelayTime::create(1.0f); }, 50, {100, 50}, 10, 2, 1, 200, true},
        {"sequence sums", [] { return Sequence::create(MoveBy::create(0.3f, {10, 0}), DelayTime::create(0.7f),
                                                       MoveBy::create(0.5f, {0, 10})); },
         75, {110, 60}, 10, 2, 1, 200, true},
        {"spawn lasts as long as its longest part",
         [] { return Spawn::create(MoveTo::create(0.2f, {0, 0}), RotateTo::create(0.6f, 90)); }, 30, {0, 0}, 90, 2, 1,
         200, true},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, {5, 0}), 4); }, 20, {120, 50}, 10, 2, 1, 200, true},
        {"repeat of a sequence",
         [] { return Repeat::create(Sequence::create(DelayTime::create(0.1f), RotateBy::create(0.1f, 10)), 3); },
         30, {100, 50}, 40, 2, 1, 200, true},
        {"move by reversed", [] { return Sequence::create(MoveBy::create(0.2f, {50, -50}), MoveBy::create(0.2f, {50, -50})->reverse()); },
         20, {100, 50}, 10, 2, 1, 200, true},
        {"jump reversed", [] { return JumpBy::create(0.2f, {30, 10}, 40, 1)->reverse(); }, 10, {70, 40}, 10, 2, 1, 200, true},
        {"sequence reversed",
         [] { return Sequence::create(MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.2f, 90))->reverse(); }, 20,
         {90, 50}, -80, 2, 1, 200, true},
        {"back-out ease ends on target", [] { return EaseBackOut::create(ScaleTo::create(0.4f, 1.0f)); }, 20,
         {100, 50}, 10, 1, 1, 200, true},
        {"back-in ease ends on target", [] { return EaseBackIn::create(MoveTo::create(0.5f, {568, 41.6f})); }, 25,
         {568, 41.6f}, 10, 2, 1, 200, true},
        {"exponential-out ease ends on target", [] { return EaseExponentialOut::create(RotateTo::create(0.2f, 45)); },
         10, {100, 50}, 45, 2, 1, 200, true},
        {"eased spawn (the weapon fan)",
         [] {
             // The ease wraps the whole spawn, so all three parts follow the same curve. Overshoot
             // on the way must not show in the end state, and easing leaves the length at 0.6 s,
             // or 30 frames.
             return EaseBackOut::create(
                 Spawn::create(MoveTo::create(0.6f, {700, 300}), RotateTo::create(0.6f, 720), ScaleTo::create(0.6f, 1)));
         },
         30, {700, 300}, 720, 1, 1, 200, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one node, so anything a failed row left running has to go before it adds to
        // this row's frames or moves the node.
        node->stopAllActions();
        // Relative actions count from these values, so the expected results depend on them: moving
        // by (-20, 30) from (100, 50) ends at (80, 80).
        node->setPosition(100, 50);
        node->setRotation(10);
        node->setScale(2, 1);
        node->setOpacity(200);
        node->setVisible(true);
        node->runAction(c.make());
        // This call also drives the action to its end, so it must come before the state checks.
        // The count is exact: 0.3 + 0.7 + 0.5 s must take 75 frames, and one extra frame caused by
        // rounding fails the row.
        EXPECT_EQ(framesUntilIdle(), c.frames);
        EXPECT_NEAR(node->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), c.position.y, 1e-3);
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3);
        EXPECT_NEAR(node->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(node->getScaleY(), c.scaleY, 1e-5);
        EXPECT_EQ(node->getOpacity(), c.opacity);
        EXPECT_EQ(node->isVisible(), c.visible);
    }
}

TEST_F(ActionTest, WaitThenCallFiresOnceOnTheFrameWhereTheTimeHasPassed) {
    for (float wait : {1.0f, 0.3f, 0.05f, 2.5f}) {
        SCOPED_TRACE(wait);
        int calls = 0;
        // Stays at -1 if the callback never runs, which no expected frame can equal.
        int firedOnFrame = -1;
        int frame = 0;
        // The callback captures frame by reference, so it records the loop's value at the moment
        // it fires.
        node->runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([&] {
                                             ++calls;
                                             firedOnFrame = frame;
                                         })));
        // 300 frames are 6 s, well past the longest wait of 2.5 s, so a second firing would be
        // counted too.
        for (frame = 1; frame <= 300; ++frame) stepFrames(1);
        EXPECT_EQ(calls, 1);
        // 0.05 s is 2.5 frames: after two frames only 0.04 s have passed, so the call comes on the
        // third, and lround also rounds 2.5 up to 3.
        EXPECT_EQ(firedOnFrame, static_cast<int>(std::lround(wait / 0.02f)));
    }
}

TEST_F(ActionTest, InstantPartsRunInOrderWithinOneFrame) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(CallFunc::create([&] { log.push_back("a"); }),
                                     CallFuncN::create([&](Node* n) { log.push_back(n == node ? "b" : "?"); }),
                                     DelayTime::create(0.04f), CallFunc::create([&] { log.push_back("c"); }),
                                     CallFunc::create([&] { log.push_back("d"); })));
    // The two instant calls use up no time, so the whole first frame already counts toward the
    // delay. That is why 0.04 s is over on the second frame, and c and d both follow in it.
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextPart) {
    // 0.03 s then a 0.1 s move: after 3 frames (0.06 s) the move has had 0.03 s of its 0.1 s.
    node->setPosition(0, 0);
    // The delay ends halfway through the second frame and the spare 0.01 s goes to the move. If it
    // were lost, the move would have had only 0.02 s by frame three and would stand at 20 instead
    // of 30.
    node->runAction(Sequence::create(DelayTime::create(0.03f), MoveBy::create(0.1f, {100, 0})));
    stepFrames(3);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
}

TEST_F(ActionTest, RepeatForeverKeepsExactRoundsOverAnHour) {
    int calls = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++calls; }))));
    // 3600 s divided by 0.3 s is 12000 rounds of 15 frames. Even a small error per round would add
    // up here: one lost frame each time would leave only 11250 calls.
    stepSeconds(3600.0);
    EXPECT_EQ(calls, 12000);
}

TEST_F(ActionTest, BlinkAlternatesVisibility) {
    std::vector<bool> seen;
    node->runAction(Blink::create(0.4f, 2));  // slices of 0.2 s: hidden 0.1 s, shown 0.1 s
    // Visibility is read after each step, so entry 0 belongs to 0.02 s. Frame 5, at exactly 0.1 s,
    // is still hidden and frame 6 is the first one shown.
    for (int i = 0; i < 20; ++i) {
        stepFrames(1);
        seen.push_back(node->isVisible());
    }
    // Phase 0 (the exact slice boundary, frame 10) counts as hidden; the end restores.
    const std::vector<bool> expected = {false, false, false, false, false, true, true, true, true, false,
                                        false, false, false, false, false, true, true, true, true, true};
    EXPECT_EQ(seen, expected);
}

TEST_F(ActionTest, EaseCurvesHitTheirEndPointsAndOvershoot) {
    for (auto curve : {ActionEase::Curve::BackIn, ActionEase::Curve::BackOut, ActionEase::Curve::ExponentialIn,
                       ActionEase::Curve::ExponentialOut}) {
        // The end points are compared exactly because an eased action must start and land on its
        // values without a remainder. The bare formula 1 - 2^(-10t) would give 1023/1024 at t = 1.
        EXPECT_EQ(ActionEase::apply(curve, 0.0f), 0.0f);
        EXPECT_EQ(ActionEase::apply(curve, 1.0f), 1.0f);
    }
    // Back-in first pulls away from the target, so early progress is negative; back-out runs past
    // the target before it returns.
    EXPECT_LT(ActionEase::apply(ActionEase::Curve::BackIn, 0.3f), 0.0f);
    EXPECT_GT(ActionEase::apply(ActionEase::Curve::BackOut, 0.7f), 1.0f);
    // The usual back-out formula with overshoot 1.70158 gives 1 + 2.70158 * (-0.5)^3 + 1.70158 *
    // 0.5^2 = 1.0876975.
    EXPECT_NEAR(ActionEase::apply(ActionEase::Curve::BackOut, 0.5f), 1.0876975f, 1e-5);
    // Halfway through, 2^(-10 * 0.5) is 1/32, so that much of the distance is left.
    EXPECT_NEAR(ActionEase::apply(ActionEase::Curve::ExponentialOut, 0.5f), 1.0f - 1.0f / 32.0f, 1e-6);
}

TEST_F(ActionTest, BackOutOvershootsThroughASpawnAndSettles) {
    node->setScale(0.0f);
    node->setRotation(0);
    // The move is shorter than the other two parts, so it finishes inside the spawn while the ease
    // pushes progress past 1 and back. It must still end at 10.
    node->runAction(EaseBackOut::create(
        Spawn::create(ScaleTo::create(0.5f, 1.0f), RotateTo::create(0.5f, 720), MoveBy::create(0.2f, {10, 0}))));
    float largest = 0.0f;
    for (int i = 0; i < 25; ++i) {
        stepFrames(1);
        // The scale grows from 0 to 1, so a maximum above 1 can only come from overshoot.
        largest = std::max(largest, node->getScaleX());
    }
    EXPECT_GT(largest, 1.05f);
    // Exact equality holds because the curve returns exactly 1 at the end of the 25 frames (0.5
    // s).
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getRotation(), 720.0f);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, JumpPeaksAtItsHeightMidHop) {
    node->setPosition(0, 0);
    node->runAction(JumpBy::create(0.4f, {0, 0}, 20, 2));
    stepFrames(5);  // a quarter of the way: the top of the first hop
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3);
    // Two hops in 0.4 s take 10 frames each, so frame 10 is the landing between them.
    stepFrames(5);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3);
}

TEST_F(ActionTest, CallbackThatRemovesItsNodeStopsTheRestOfTheSequence) {
    bool after = false;
    // Both parts are instant and would normally run in the same frame. Removing the node has to
    // stop the sequence before it reaches the second; the extra frame below would reveal a late
    // call.
    node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    stepFrames(2);
    EXPECT_FALSE(after);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffStage) {
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(0.1f, {10, 0}));
    // 0.2 s is twice the length of the move, so it would be finished if time counted off stage.
    stepFrames(10);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    node->addChild(loose);
    // Time spent off stage is not made up for: the move needs its full five frames from here.
    stepFrames(5);
    EXPECT_EQ(loose->getPositionX(), 10.0f);
}

TEST_F(ActionTest, ActionStartedFromACallbackStartsCountingNextFrame) {
    Node* other = Node::create();
    runEmptyScene()->addChild(other);
    // The callback fires on frame 1 and the new move gets its first time on frame 2. Its 0.1 s
    // then covers frames 2 to 6, so it is still short after five frames and complete after six.
    node->runAction(CallFunc::create([other] { other->runAction(MoveBy::create(0.1f, {10, 0})); }));
    stepFrames(1);
    EXPECT_EQ(other->getPositionX(), 0.0f);
    stepFrames(4);
    EXPECT_LT(other->getPositionX(), 10.0f);
    stepFrames(1);
    EXPECT_EQ(other->getPositionX(), 10.0f);
}

TEST_F(ActionTest, ByTagAndStop) {
    auto* move = MoveBy::create(1.0f, {100, 0});
    move->setTag(7);
    node->runAction(move);
    node->runAction(RotateBy::create(1.0f, 90));
    EXPECT_EQ(node->getActionByTag(7), move);
    // Only the tagged move is stopped. No frame has run yet, so x stays at 0 while the rotation
    // completes its 50 frames.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(50);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
}
