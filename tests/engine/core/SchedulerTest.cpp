/*
 * Checks when scheduled callbacks run, how often, and what stops them. The engine is stepped in
 * frames of 0.02 s on a manual clock, so fire counts can be compared exactly. Most tests use a
 * node that SetUp puts on stage, since timers of a node off stage are paused. Timers are found
 * again by their owner together with a name or member function, and leaving the stage, cleanup and
 * destruction each affect them differently.
 */
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;
using testsupport::EngineTest;

namespace {

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        runEmptyScene()->addChild(node);
    }
    Node* node = nullptr;
};

struct CountCase {
    float interval;
    double seconds;
    int fires;
};

}  // namespace

TEST_F(SchedulerTest, IntervalTimersFireExactlyOverLongRuns) {
    // Expected fires are seconds / interval, so 3600 / 0.05 gives 72000. Intervals such as 0.03 or
    // 0.07 do not fall on whole frames, and over long runs a rounding error added at each fire
    // would show as a wrong count. An interval of 0 means once a frame: 2.0 / 0.02 = 100.
    const std::vector<CountCase> cases = {
        {0.05f, 1.0, 20}, {0.05f, 60.0, 1200}, {0.05f, 3600.0, 72000}, {1.0f, 600.0, 600},
        {0.0f, 2.0, 100}, {0.03f, 60.0, 2000}, {0.3f, 90.0, 300},      {0.07f, 7.0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " s over " << c.seconds << " s");
        int fires = 0;
        node->schedule([&](float) { ++fires; }, c.interval, "tick");
        stepSeconds(c.seconds);
        node->unschedule("tick");
        EXPECT_EQ(fires, c.fires);
    }
}

TEST_F(SchedulerTest, FiresOnTheFrameItFallsDue) {
    // 0.05 s on 0.02 s frames: due at 0.05, 0.10, 0.15 -> frames 3, 5, 8 (elapsed 0.06, 0.10, 0.16).
    std::vector<uint64_t> frames;
    uint64_t start = Director::getInstance()->getTotalFrames();
    // The frame total does not yet include the running frame while callbacks run, so the + 1
    // numbers the first stepped frame 1.
    node->schedule([&](float) { frames.push_back(Director::getInstance()->getTotalFrames() - start + 1); }, 0.05f,
                   "tick");
    stepFrames(10);
    // A late fire does not shift the next due time. The fourth is due at 0.20, which is exactly
    // frame 10; counting anew from each fire would give 3, 6, 9.
    EXPECT_EQ(frames, (std::vector<uint64_t>{3, 5, 8, 10}));
}

TEST_F(SchedulerTest, RepeatDelayAndOnce) {
    int repeated = 0, once = 0, delayed = 0;
    float onceDt = 0.0f;
    // The 2 counts repeats after the first fire, so the timer runs three times, at 0.1, 0.2 and
    // 0.3 s, and then removes itself.
    node->schedule([&](float) { ++repeated; }, 0.1f, 2, 0.0f, "three times");
    node->scheduleOnce(
        [&](float dt) {
            ++once;
            onceDt = dt;
        },
        1.0f, "once");
    node->schedule([&](float) { ++delayed; }, 0.5f, Node::REPEAT_FOREVER, 2.0f, "delayed");
    // 49 frames, one short of the 1.0 s at which the single timer is due.
    stepSeconds(0.98);
    EXPECT_EQ(once, 0);
    stepFrames(1);
    EXPECT_EQ(once, 1);
    // The callback receives the time since it was scheduled, not the 0.02 s of the frame.
    EXPECT_FLOAT_EQ(onceDt, 1.0f);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(node->isScheduled("three times"));
    EXPECT_EQ(delayed, 0);
    stepSeconds(1.0);  // t = 2.0: first fire after the delay
    EXPECT_EQ(delayed, 1);
    stepSeconds(1.0);  // 2.5, 3.0
    EXPECT_EQ(delayed, 3);
}

TEST_F(SchedulerTest, EveryFrameUpdateGetsTheFrameDelta) {
    struct Ticker : Node {
        std::vector<float> deltas;
        void update(float dt) override { deltas.push_back(dt); }
    };
    auto* ticker = new Ticker();
    ticker->autorelease();
    node->addChild(ticker);
    ticker->scheduleUpdate();
    stepFrames(3);
    ticker->unscheduleUpdate();
    stepFrames(3);
    EXPECT_EQ(ticker->deltas, (std::vector<float>{0.02f, 0.02f, 0.02f}));
}

TEST_F(SchedulerTest, TimersPauseOffStageAndStopOnCleanup) {
    int fires = 0;
    // Keeps the node alive while it has no parent, since the stepped frames drain the pool.
    node->retain();
    node->schedule([&](float) { ++fires; }, 0.1f, "tick");
    stepSeconds(1.0);
    EXPECT_EQ(fires, 10);
    node->removeFromParentAndCleanup(false);  // off stage, kept: paused
    stepSeconds(1.0);
    EXPECT_EQ(fires, 10);
    EXPECT_TRUE(node->isScheduled("tick"));
    // A different scene from the one the node left: the timer belongs to the node and resumes
    // wherever it goes on stage.
    runEmptyScene()->addChild(node);  // back: resumes
    stepSeconds(1.0);
    EXPECT_EQ(fires, 20);
    node->removeFromParentAndCleanup(true);
    EXPECT_FALSE(node->isScheduled("tick"));
    runEmptyScene()->addChild(node);
    stepSeconds(1.0);
    EXPECT_EQ(fires, 20);
    node->release();
}

TEST_F(SchedulerTest, TimerThatTakesItsNodeOffStageStopsCatchingUpAndSiblingsPause) {
    // Two fires are due each 0.02 s frame; the first takes the node off stage, pausing the
    // rest of its timers at once, the every-frame one included.
    int fires = 0, updates = 0, others = 0;
    node->retain();
    node->schedule(
        [&](float) {
            // Removing without cleanup pauses the timer but keeps it, so the second fire due in
            // this frame must be held back.
            if (++fires == 1) node->removeFromParentAndCleanup(false);
        },
        0.01f, "catch-up");
    node->schedule([&](float) { ++others; }, 0.0f, "other");
    struct Ticker : Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    auto* ticker = new Ticker();
    ticker->count = &updates;
    node->addChild(ticker);
    // The parent holds the ticker now, so the creator's reference can go.
    ticker->release();
    ticker->scheduleUpdate();
    stepFrames(3);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(updates, 1);  // the update ran before the timers took the node away
    EXPECT_EQ(others, 0);   // due after the timer that paused it, in the same frame
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isTargetPaused(node));
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isTargetPaused(ticker));
    runEmptyScene()->addChild(node);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isTargetPaused(ticker));
    // 0.01 s was left over and the frame adds 0.02 s, so 0.03 s yields three fires at 0.01 s each
    // and the total goes from 1 to 4.
    stepFrames(1);
    EXPECT_EQ(fires, 4);  // the 0.01 s left over when it paused, plus this frame's two
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(others, 1);
    node->removeFromParent();
    node->release();
}

TEST_F(SchedulerTest, CallbackMayUnscheduleOrRescheduleItself) {
    int a = 0, b = 0;
    node->schedule(
        [&](float) {
            if (++a == 3) node->unschedule("a");
        },
        0.0f, "a");
    node->schedule(
        [&](float) {
            ++b;
            // Reusing the key replaces the timer whose callback is still running. The replacement
            // waits for the next frame, so the first frame adds 1 and the other nine add 100 each,
            // 901 in all.
            node->schedule([&](float) { b += 100; }, 0.0f, "b");  // replaces itself
        },
        0.0f, "b");
    stepFrames(10);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1 + 9 * 100);
}

TEST_F(SchedulerTest, MemberFunctionTimersAreKeyedBySelector) {
    struct Field : Node {
        int loops = 0, others = 0;
        void gameLoop(float) { ++loops; }
        void other(float) { ++others; }
    };
    auto* field = new Field();
    field->autorelease();
    node->addChild(field);
    field->schedule(&Field::gameLoop, 0.05f);
    field->schedule(&Field::other, 0.5f);
    EXPECT_TRUE(field->isScheduled(&Field::gameLoop));
    stepSeconds(1.0);
    // Stops one member function only. The other keeps its own timer and fires at 0.5, 1.0, 1.5 and
    // 2.0 s, hence 4.
    field->unschedule(&Field::gameLoop);
    stepSeconds(1.0);
    EXPECT_EQ(field->loops, 20);
    EXPECT_EQ(field->others, 4);
}

TEST_F(SchedulerTest, DestroyedNodeLeavesNoTimerBehind) {
    Node* temp = Node::create();
    node->addChild(temp);
    temp->schedule([](float) { FAIL() << "timer of a destroyed node fired"; }, 0.0f, "t");
    node->removeChild(temp, false);  // no clean-up: the destructor must unschedule
    // The pool still holds the node, so its timer is still registered. It disappears when the
    // frame drains the pool and the node is destroyed.
    EXPECT_EQ(Director::getInstance()->getScheduler()->getTimerCount(), 1u);
    stepFrames(2);  // pool drained: temp is gone
    EXPECT_EQ(Director::getInstance()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, MainThreadQueueRunsOncePerFrameFromAnyThread) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) scheduler->performFunctionInMainThread([&] { ++ran; });
        });
    }
    // After the joins all 1000 functions are queued, yet none has run: the queue is emptied by a
    // frame, not by the thread that adds to it.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran.load(), 0);
    int nested = 0;
    // Work queued by a queued function waits a frame, so a function that keeps queueing itself
    // cannot hold up the current one.
    scheduler->performFunctionInMainThread([&] { scheduler->performFunctionInMainThread([&] { ++nested; }); });
    stepFrames(1);
    EXPECT_EQ(ran.load(), 1000);
    EXPECT_EQ(nested, 0);  // queued during the drain: next frame
    stepFrames(1);
    EXPECT_EQ(nested, 1);
}

TEST_F(SchedulerTest, ServiceTargetsWithoutANode) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    int key = 0;  // any address serves as the owner
    int fires = 0;
    scheduler->schedule([&](float) { ++fires; }, &key, 0.5f, false, "poll");
    stepSeconds(2.0);
    scheduler->pauseTarget(&key);
    stepSeconds(2.0);
    scheduler->resumeTarget(&key);
    stepSeconds(1.0);
    scheduler->unscheduleAllForTarget(&key);
    stepSeconds(1.0);
    // 2.0 s at 0.5 s gives 4 fires, the paused 2.0 s give none and are not made up later, and the
    // last 1.0 s before unscheduling gives 2.
    EXPECT_EQ(fires, 6);
}

TEST_F(SchedulerTest, ManualClockAdvancesExactlyOneIntervalPerFrame) {
    int64_t before = Clock::getInstance()->nowMicros();
    EXPECT_EQ(before, EngineHarness::startMicros);
    stepFrames(180000);  // one hour
    // 180000 frames of 20000 microseconds each. The LL factors make the product 64 bits wide,
    // since 3600000000 does not fit in a 32-bit int.
    EXPECT_EQ(Clock::getInstance()->nowMicros() - before, 3600LL * 1000000LL);
    EXPECT_EQ(Clock::getInstance()->nowMillis(), EngineHarness::startMicros / 1000 + 3600000);
}
