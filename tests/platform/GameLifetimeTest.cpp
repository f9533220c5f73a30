#include "platform/GameLifetime.h"

#include "engine/app/Director.h"
#include "engine/app/NullBackend.h"
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

struct StartCase {
    const char* title;
    int failingStep;  // -1: every step comes up
    Names upAfterStart;
    Names stopped;  // in the order their stops ran at teardown
};

// Four steps, one of which may refuse to come up; the run goes no further than a failure, as the
// game's start-up does.
TEST(GameLifetimeTest, TeardownUndoesWhatCameUpInReverse) {
    const StartCase cases[] = {
        {"all up", -1, {"a", "b", "c", "d"}, {"d", "c", "b", "a"}},
        {"first fails", 0, {}, {}},
        {"third fails", 2, {"a", "b"}, {"b", "a"}},
        {"last fails", 3, {"a", "b", "c"}, {"c", "b", "a"}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.title);
        Names stopped;
        Names upAfterEach;
        {
            platform::GameLifetime lifetime;
            const Names names = {"a", "b", "c", "d"};
            for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                const std::string name = names[static_cast<size_t>(i)];
                const bool cameUp = lifetime.bringUp(
                    name, [&, i] { return i != c.failingStep; }, [&stopped, name] { stopped.push_back(name); });
                EXPECT_EQ(cameUp, i != c.failingStep);
                EXPECT_EQ(lifetime.isUp(name), cameUp);
                if (!cameUp) break;
                // What is up after each step: every step so far, in order.
                EXPECT_EQ(lifetime.stepsUp(), Names(names.begin(), names.begin() + i + 1));
            }
            EXPECT_EQ(lifetime.stepsUp(), c.upAfterStart);
            EXPECT_TRUE(stopped.empty()) << "a step was undone before teardown";
        }  // the destructor tears down
        EXPECT_EQ(stopped, c.stopped);
    }
}

TEST(GameLifetimeTest, TeardownRunsEachStopOnceAndStepsAddedLaterGoFirst) {
    Names stopped;
    platform::GameLifetime lifetime;
    lifetime.bringUp("engine", [&] { stopped.push_back("engine"); });
    // A step whose stop ends the lifetime again (as a fixture's own tear-down might) finds only
    // the steps before it, and nothing runs twice.
    lifetime.bringUp("scene", [&] {
        stopped.push_back("scene");
        lifetime.tearDown();
    });
    lifetime.tearDown();
    lifetime.tearDown();
    EXPECT_EQ(stopped, (Names{"scene", "engine"}));
    EXPECT_TRUE(lifetime.stepsUp().empty());
}

// The engine's own steps, in the order the game, the harnesses and the benchmarks share: the
// game's singletons go after the director and before the caches and the pool.
TEST(GameLifetimeTest, EngineStepsComeUpInOrderAndTheDirectorGoesFirst) {
    engine::Clock::getInstance()->setMode(engine::Clock::Mode::Manual);
    engine::NullBackend backend;
    bool directorGoneFirst = false;
    int singletonReleases = 0;
    {
        platform::GameLifetime lifetime;
        platform::GameLifetime::EngineStart start;
        start.backend = &backend;
        start.pacing = engine::Director::Pacing::AsFastAsPossible;
        start.endAudio = false;
        start.releaseGameSingletons = [&] {
            ++singletonReleases;
            directorGoneFirst = engine::Director::getInstanceIfExists() == nullptr;
        };
        lifetime.startEngine(start);
        EXPECT_EQ(lifetime.stepsUp(), (Names{"autorelease pool", "caches", "game singletons", "director"}));
        engine::Director* director = engine::Director::getInstanceIfExists();
        ASSERT_NE(director, nullptr);
        EXPECT_EQ(director->getPacing(), engine::Director::Pacing::AsFastAsPossible);
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.02);
        director->mainLoop();
        EXPECT_EQ(backend.getPresentCount(), 1u) << "the director draws into the backend it was given";
        EXPECT_EQ(singletonReleases, 0);
    }
    EXPECT_EQ(singletonReleases, 1);
    EXPECT_TRUE(directorGoneFirst);
    EXPECT_EQ(engine::Director::getInstanceIfExists(), nullptr);
    engine::Clock::destroyInstance();
}

TEST(GameLifetimeTest, AudioIsEndedOnlyWhenAsked) {
    engine::NullBackend backend;
    platform::GameLifetime lifetime;
    platform::GameLifetime::EngineStart start;
    start.backend = &backend;
    lifetime.startEngine(start);
    EXPECT_TRUE(lifetime.isUp("audio"));
    EXPECT_EQ(lifetime.stepsUp()[1], "audio") << "the device closes after the caches, before the pool";
    lifetime.tearDown();
    EXPECT_FALSE(lifetime.isUp("audio"));
}

}  // namespace
