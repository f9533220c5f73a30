#pragma once

#include "engine/app/JavaBridge.h"
#include "engine/base/Vec2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class NullBackend;
class Node;
class Scene;
}  // namespace engine

namespace platform {
class GameLifetime;
}

namespace testsupport {

// A headless director on the manual clock, frame interval 0.02 s, design size 1136 x 640, a
// NullBackend whose window matches the design size. Input goes through the real View path.
class EngineHarness {
public:
    // Fixed start of the manual clock: 2024-01-01 12:00:00 UTC.
    static constexpr int64_t startMicros = 1704110400LL * 1000000LL;

    static void setUp();
    // Ends the director, runs the reset hooks, drains the pool and drops every engine singleton.
    static void tearDown();
    // The steps set-up brought up, in the game's own order; a fixture adds its own steps here
    // and tear-down takes them down first.
    static platform::GameLifetime& lifetime();
    // Run at tear-down before the engine singletons go (caches of other modules register here).
    static void addResetHook(std::function<void()> hook);

    static engine::NullBackend& backend();
    // Runs an empty scene (or nothing if one runs already) and returns the running scene.
    static engine::Scene* runEmptyScene();

    static void stepFrames(int frames);
    // As many 0.02 s frames as make up the time (rounded to the nearest frame).
    static void stepSeconds(double seconds);

    // Design-unit points; converted to window pixels and fed to the View.
    static void touchDown(const engine::Vec2& p, int id = 0);
    static void touchMove(const engine::Vec2& p, int id = 0);
    static void touchUp(const engine::Vec2& p, int id = 0);
    static void touchCancel(const engine::Vec2& p, int id = 0);
    static void tap(float x, float y, int id = 0);
    // Down at `from`, `steps` moves ending at `to`, up at `to`.
    static void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 5, int id = 0);
    // A mouse-wheel turn with the pointer at a design point (positive notches away from the user).
    static void scroll(const engine::Vec2& p, int notches);
    // The back key pressed and released.
    static void pressBack();

    // Depth-first search of the subtree (the node itself included).
    static engine::Node* findByTag(engine::Node* root, int tag);
    // In the running scene.
    static engine::Node* findByTag(int tag);
    static engine::Node* findByName(engine::Node* root, const std::string& name);

    // Installs a bridge method that returns `result` and is recorded like any call.
    static void installBridgeMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature,
                                    engine::JavaBridge::Value result = engine::JavaBridge::Value{});
    // Calls made to a method, in order.
    static std::vector<engine::JavaBridge::Call> bridgeCallsTo(const std::string& method);
};

// A test fixture around EngineHarness. Tear-down also checks that no engine object outlives
// the test (a leaked reference shows up here even when LeakSanitizer cannot see it).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void stepFrames(int frames) { EngineHarness::stepFrames(frames); }
    static void stepSeconds(double seconds) { EngineHarness::stepSeconds(seconds); }
    static void tap(float x, float y, int id = 0) { EngineHarness::tap(x, y, id); }
    static void touchDown(const engine::Vec2& p, int id = 0) { EngineHarness::touchDown(p, id); }
    static void touchMove(const engine::Vec2& p, int id = 0) { EngineHarness::touchMove(p, id); }
    static void touchUp(const engine::Vec2& p, int id = 0) { EngineHarness::touchUp(p, id); }
    static void pressBack() { EngineHarness::pressBack(); }
    static void scroll(const engine::Vec2& p, int notches) { EngineHarness::scroll(p, notches); }
    static engine::Scene* runEmptyScene() { return EngineHarness::runEmptyScene(); }

    // Set false in a test whose module keeps engine objects in a singleton it cannot reset.
    bool checkNoLiveObjects = true;

private:
    int64_t liveAtStart = 0;
};

}  // namespace testsupport
