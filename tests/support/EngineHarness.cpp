/*
 * Builds a fresh headless engine for a test and drives it by stepping frames and feeding input to
 * the view. setUp() records its stages, with their undo actions, in one shared lifetime object, so
 * tearDown() only has to unwind that; the backend is up before the engine that uses it. Reset
 * hooks live in a list of their own that survives from test to test. EngineTest wraps a test in
 * this pair and compares the count of live engine objects before and after.
 */
#include "tests/support/EngineHarness.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/NullBackend.h"
#include "engine/app/View.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/ResourceCheck.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "platform/GameLifetime.h"
#include "shell/AppDelegate.h"

#include <cmath>
#include <memory>
#include <vector>

namespace testsupport {

using namespace engine;

namespace {

std::unique_ptr<NullBackend>& backendSlot() {
    static std::unique_ptr<NullBackend> slot;
    return slot;
}

// Built on first use, so a hook may be registered from another file's static initialiser. Neither
// setUp() nor tearDown() empties the list: a hook added again in every test would run several
// times.
std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

View* view() { return Director::getInstance()->getOpenGLView(); }

}  // namespace

void EngineHarness::setUp() {
    // A set-up left over from a test that did not end its own is ended first.
    lifetime().tearDown();
    lifetime().bringUp(
        "clock",
        [] {
            Clock::getInstance()->setMode(Clock::Mode::Manual);
            Clock::getInstance()->setManualMicros(startMicros);
            return true;
        },
        [] {
            Application::destroyInstance();
            JavaBridge::reset();
            Clock::destroyInstance();
            setLogSink({});
        });
    lifetime().bringUp(
        "backend",
        [] {
            backendSlot() = std::make_unique<NullBackend>();
            return true;
        },
        [] { backendSlot().reset(); });
    lifetime().bringUp(
        "resource check",
        [] {
            JavaBridge::reset();
            // A frame or picture that code asks for but that does not exist fails the test.
            ResourceCheck::setStrictMode(true);
            // A non-fatal failure: the test is marked as failed but runs on, so one run can report
            // several missing resources.
            ResourceCheck::setFailureHook([](const std::string& message) { ADD_FAILURE() << message; });
            return true;
        },
        [] {
            ResourceCheck::setStrictMode(false);
            ResourceCheck::setFailureHook({});
            ResourceCheck::forgetReported();
        });
    platform::GameLifetime::EngineStart engine;
    // Only a borrowed pointer: the slot owns the backend, and its step was brought up earlier so
    // that it goes after the engine.
    engine.backend = backendSlot().get();
    engine.pacing = Director::Pacing::AsFastAsPossible;
    // One silent player serves every test of a program.
    engine.endAudio = false;
    engine.releaseGameSingletons = [] {
        // Works on a copy, so a hook that registers another one does not invalidate the loop; the
        // new one first runs at the next tear-down.
        std::vector<std::function<void()>> hooks = resetHooks();
        for (auto& hook : hooks) hook();
    };
    lifetime().startEngine(engine);
    // Screens are wired to each other as the start-up wires them in play.
    AppDelegate::installGameHooks();
}

void EngineHarness::tearDown() { lifetime().tearDown(); }

platform::GameLifetime& EngineHarness::lifetime() {
    static platform::GameLifetime steps;
    return steps;
}

void EngineHarness::addResetHook(std::function<void()> hook) { resetHooks().push_back(std::move(hook)); }

NullBackend& EngineHarness::backend() {
    // Lets a test ask for the backend first; the reference is good until the next setUp() or
    // tearDown() frees the object.
    if (!backendSlot()) setUp();
    return *backendSlot();
}

Scene* EngineHarness::runEmptyScene() {
    Director* director = Director::getInstance();
    if (!director->getRunningScene()) director->runWithScene(Scene::create());
    return director->getRunningScene();
}

void EngineHarness::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
}

void EngineHarness::stepSeconds(double seconds) {
    double interval = Director::getInstance()->getAnimationInterval();
    // At the 0.02 s interval, 1 s gives 50 frames and 0.005 s gives 0.25, which rounds to none.
    // Rounding also absorbs a quotient that falls just below a whole number.
    stepFrames(static_cast<int>(std::llround(seconds / interval)));
}

void EngineHarness::touchDown(const Vec2& p, int id) {
    Vec2 px = view()->designToPixel(p);
    view()->handleTouchesBegin(id, px.x, px.y);
}

void EngineHarness::touchMove(const Vec2& p, int id) {
    Vec2 px = view()->designToPixel(p);
    view()->handleTouchesMove(id, px.x, px.y);
}

void EngineHarness::touchUp(const Vec2& p, int id) {
    Vec2 px = view()->designToPixel(p);
    view()->handleTouchesEnd(id, px.x, px.y);
}

void EngineHarness::touchCancel(const Vec2& p, int id) {
    Vec2 px = view()->designToPixel(p);
    view()->handleTouchesCancel(id, px.x, px.y);
}

void EngineHarness::scroll(const Vec2& p, int notches) {
    Vec2 px = view()->designToPixel(p);
    view()->handleMouseScroll(px.x, px.y, notches);
}

// Both events arrive without a frame between them, so a test that needs time to pass while the
// finger is down must call touchDown(), stepFrames() and touchUp() itself.
void EngineHarness::tap(float x, float y, int id) {
    touchDown({x, y}, id);
    touchUp({x, y}, id);
}

void EngineHarness::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    touchDown(from, id);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps t runs 0.2, 0.4 and so on up to 1, so the last move lands on the end point;
        // with 0 steps the loop is skipped and the division never happens.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, id);
    }
    touchUp(to, id);
}

void EngineHarness::pressBack() {
    view()->handleKey(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), true);
    view()->handleKey(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), false);
}

Node* EngineHarness::findByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
}

Node* EngineHarness::findByTag(int tag) { return findByTag(Director::getInstance()->getRunningScene(), tag); }

Node* EngineHarness::findByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = findByName(child, name)) return found;
    }
    return nullptr;
}

void EngineHarness::installBridgeMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, JavaBridge::Value result) {
    JavaBridge::registerStaticMethod(classPath, method, signature,
                                     [result](const std::vector<JavaBridge::Arg>&) { return result; });
}

std::vector<JavaBridge::Call> EngineHarness::bridgeCallsTo(const std::string& method) {
    std::vector<JavaBridge::Call> matching;
    for (const auto& call : JavaBridge::getCalls()) {
        // Matched by method name alone, so calls to same-named methods of different classes come
        // back together.
        if (call.methodName == method) matching.push_back(call);
    }
    return matching;
}

void EngineTest::SetUp() {
    // Taken before the set-up, so whatever the set-up creates must also be gone by the end.
    liveAtStart = Ref::liveCount();
    EngineHarness::setUp();
}

void EngineTest::TearDown() {
    EngineHarness::tearDown();
    if (checkNoLiveObjects) {
        EXPECT_EQ(Ref::liveCount(), liveAtStart) << "engine objects outlived the test (a missing release?)";
    }
}

}  // namespace testsupport
