#include "engine/app/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/app/Backend.h"
#include "engine/app/Scheduler.h"
#include "engine/app/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

namespace {
Director* instance = nullptr;
// A stall of 3 s thus reaches timers and actions as 250000 microseconds, not as one huge step.
constexpr int64_t maxWallDeltaMicros = 250000;
}  // namespace

Director* Director::getInstance() {
    if (!instance) instance = new Director();
    return instance;
}

Director* Director::getInstanceIfExists() { return instance; }

void Director::destroyInstance() {
    if (!instance) return;
    Director* d = instance;
    if (d->runningScene) {
        if (d->runningScene->isRunning()) d->runningScene->onExit();
        d->runningScene->cleanup();
    }
    d->runningScene = nullptr;
    d->nextScene = nullptr;
    d->view->cancelAllTouches();
    // Objects dropped above die while the services they unregister from still exist.
    AutoreleasePool::getInstance()->clear();
    instance = nullptr;
    delete d;
}

Director::Director()
    : scheduler(std::make_unique<Scheduler>()),
      actionManager(std::make_unique<ActionManager>()),
      eventDispatcher(std::make_unique<EventDispatcher>()),
      renderer(std::make_unique<Renderer>()),
      view(std::make_unique<View>()) {}

// Defaulted here because unique_ptr needs the complete service types, which the header only
// forward-declares.
Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene) {
        replaceScene(scene);
        return;
    }
    runningScene = scene;
    runningScene->onEnter();
    runningScene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene) {
        runWithScene(scene);
        return;
    }
    nextScene = scene;
}

void Director::setNextScene() {
    RefPtr<Scene> incoming = std::move(nextScene);
    if (runningScene) {
        if (runningScene->isRunning()) runningScene->onExit();
        runningScene->cleanup();
        runningScene = nullptr;  // the old scene goes before the new one enters
    }
    runningScene = std::move(incoming);
    runningScene->onEnter();
    runningScene->onEnterTransitionDidFinish();
}

Size Director::getWinSize() const { return view->getDesignResolutionSize(); }

Size Director::getVisibleSize() const { return view->getVisibleSize(); }

Vec2 Director::getVisibleOrigin() const { return view->getVisibleOrigin(); }

Size Director::getWinSizeInPixels() const { return view->getFrameSize(); }

// Zero, negative and NaN values are ignored, which keeps the divisor in runFor above zero.
void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) animationInterval = seconds;
}

void Director::setBackend(Backend* b) {
    backend = b;
    if (backend) {
        Size pixels = backend->getFramePixelSize();
        view->setFrameSize(pixels.width, pixels.height);
    }
}

void Director::computeDeltaTime() {
    Clock* clock = Clock::getInstance();
    int64_t intervalMicros = Clock::secondsToMicros(animationInterval);
    int64_t now = Clock::monotonicMicros();
    int64_t delta;
    if (clock->isManual()) {
        delta = intervalMicros;
        clock->advanceMicros(delta);
    } else if (restartDelta) {
        // lastFrameMicros is still 0 or dates from before the stop, so one nominal interval stands
        // in.
        delta = intervalMicros;
    } else {
        delta = std::clamp<int64_t>(now - lastFrameMicros, 0, maxWallDeltaMicros);
    }
    restartDelta = false;
    lastFrameMicros = now;
    deltaTime = static_cast<float>(static_cast<double>(delta) / 1e6);
}

void Director::drawScene() {
    struct InFrame {
        explicit InFrame(bool& flag) : flag(flag) { flag = true; }
        ~InFrame() { flag = false; }
        bool& flag;
    } inFrameScope(inFrame);
    if (nextScene) setNextScene();
    computeDeltaTime();
    scheduler->update(deltaTime);
    actionManager->update(deltaTime);
    scheduler->runFunctionsInMainThread();
    // Run from a copy, since a service may add or remove services; one removed meanwhile (its
    // owner may be gone) is skipped.
    runningServices = frameServices;
    for (const FrameService& service : runningServices) {
        // Matched by id, not owner: if an owner re-adds its service during this frame, the old
        // copy is skipped.
        bool live = std::any_of(frameServices.begin(), frameServices.end(),
                                [&service](const FrameService& s) { return s.id == service.id; });
        if (live) service.run();
    }
    runningServices.clear();
    // A scene set by the frame's call-backs waits for the next frame; draw what runs now.
    renderer->beginFrame();
    renderer->setViewSize(view->getDesignResolutionSize());
    if (runningScene) runningScene->visit(*renderer, AffineTransform::IDENTITY);
    renderer->endFrame();
    if (backend) {
        Size pixels = backend->getFramePixelSize();
        view->setFrameSize(pixels.width, pixels.height);
        backend->present(*renderer);
    }
    // Drained after present, so autoreleased objects used by this frame last until it is shown.
    AutoreleasePool::getInstance()->clear();
    ++totalFrames;
}

void Director::addFrameService(const void* owner, std::function<void()> service) {
    removeFrameService(owner);
    if (service) frameServices.push_back({owner, nextServiceId++, std::move(service)});
}

void Director::removeFrameService(const void* owner) {
    std::erase_if(frameServices, [owner](const FrameService& entry) { return entry.owner == owner; });
}

void Director::mainLoop() {
    if (animating) drawScene();
}

void Director::startAnimation() {
    if (animating) return;
    animating = true;
    // The time spent stopped is not game time.
    restartDelta = true;
    nextFrameDue = 0;
}

void Director::stopAnimation() { animating = false; }

bool Director::runTurn() {
    if (endRequested) return false;
    if (backend && !backend->pumpEvents()) return false;
    if (inputFeed) inputFeed();
    if (endRequested) return false;
    mainLoop();
    return true;
}

bool Director::loopOnce() {
    if (!runTurn()) return false;
    if (pacing == Pacing::RealTime || !animating) {
        int64_t intervalMicros = Clock::secondsToMicros(animationInterval);
        int64_t now = Clock::monotonicMicros();
        // Fixed-rate pacing; after a long stall the schedule restarts instead of racing.
        if (nextFrameDue == 0 || now - nextFrameDue > 4 * intervalMicros) nextFrameDue = now;
        nextFrameDue += intervalMicros;
        if (nextFrameDue > now) std::this_thread::sleep_for(std::chrono::microseconds(nextFrameDue - now));
    }
    return true;
}

void Director::runFrames(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) {
        if (!loopOnce()) return;
    }
}

void Director::runFor(double seconds) {
    if (seconds <= 0.0) return;
    // Rounded to the nearest frame, so a quotient just under a whole number loses none: at 1/60 s,
    // 1 s gives 60 frames and 0.01 s gives 1.
    runFrames(static_cast<uint64_t>(std::llround(seconds / animationInterval)));
}

void Director::run() {
    while (loopOnce()) {}
}

}  // namespace engine
