#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class ActionManager;
class Backend;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class View;

// Runs the frame loop and owns the engine services. One frame (drawScene) is, in order:
//   1. a scene set by replaceScene takes over (old scene exits and is cleaned up, then the new
//      one enters);
//   2. the clock moves: on the manual clock by exactly the frame interval, else by the real
//      time since the last frame (at most 0.25 s);
//   3. timers (every-frame callbacks first), then actions, then main-thread functions, then
//      the frame services (HTTP deliveries);
//   4. the running scene is drawn into the renderer and handed to the backend;
//   5. the autorelease pool is drained.
// Input is pumped by the run loop before each frame; while the loop is stopped (the app is in
// the background) no frame runs.
class Director {
public:
    enum class Pacing { RealTime, AsFastAsPossible };

    static Director* getInstance();
    // Null when no director exists (destructors use it to avoid creating one).
    static Director* getInstanceIfExists();
    // Ends the running scene, drains the pool and deletes the director and its services.
    static void destroyInstance();

    // Starts the first scene at once (it enters before this returns).
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame.
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return runningScene; }
    [[nodiscard]] Scene* getNextScene() const { return nextScene; }

    // The design size (1136 x 640 unless changed on the view).
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    [[nodiscard]] Size getWinSizeInPixels() const;
    [[nodiscard]] View* getOpenGLView() const { return view.get(); }

    void setAnimationInterval(double seconds);
    [[nodiscard]] double getAnimationInterval() const { return animationInterval; }
    void setDisplayStats(bool show) { displayStats = show; }
    [[nodiscard]] bool isDisplayStats() const { return displayStats; }

    [[nodiscard]] Scheduler* getScheduler() const { return scheduler.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return actionManager.get(); }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return eventDispatcher.get(); }
    [[nodiscard]] Renderer* getRenderer() const { return renderer.get(); }

    // Not owned. With no backend, frames are still drawn into the renderer but shown nowhere.
    void setBackend(Backend* b);
    [[nodiscard]] Backend* getBackend() const { return backend; }

    // One frame, whether or not the loop is running.
    void drawScene();
    // One frame if the loop is running, else nothing.
    void mainLoop();
    void startAnimation();
    void stopAnimation();
    [[nodiscard]] bool isAnimating() const { return animating; }

    // Frame loops. Each pumps the backend's input before a frame and returns early when the
    // backend reports the window closed or end() was called.
    void setPacing(Pacing p) { pacing = p; }
    [[nodiscard]] Pacing getPacing() const { return pacing; }
    void runFrames(uint64_t frames);
    // As many frames as fit in `seconds` of game time at the frame interval.
    void runFor(double seconds);
    // Until the window closes or end() is called.
    void run();
    // One turn of the loop (input, then a frame) with no wait for the next: for a host that
    // paces the frames itself, as the browser does. False when the loop must stop.
    bool runTurn();
    void end() { endRequested = true; }
    // Runs in every turn of the loop right after the backend's input, before the frame (input
    // played back from a recording comes in here).
    void setInputFeed(std::function<void()> feed) { inputFeed = std::move(feed); }
    // True while a frame runs (timers, actions, services, drawing); input arriving then came
    // from the game's own services, not from the backend.
    [[nodiscard]] bool isInFrame() const { return inFrame; }
    [[nodiscard]] bool isEndRequested() const { return endRequested; }

    // Work run once per frame after the timers and actions, in the order added (the HTTP
    // client's deliveries). One service per owner; adding again replaces it. A service removed
    // during a frame does not run in the rest of that frame; one added waits for the next.
    void addFrameService(const void* owner, std::function<void()> service);
    void removeFrameService(const void* owner);

    [[nodiscard]] uint64_t getTotalFrames() const { return totalFrames; }
    [[nodiscard]] float getDeltaTime() const { return deltaTime; }

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    void setNextScene();
    void computeDeltaTime();
    // Input, then a frame, then the wait for the next frame; false when the loop must stop.
    bool loopOnce();

    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<ActionManager> actionManager;
    std::unique_ptr<EventDispatcher> eventDispatcher;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<View> view;
    Backend* backend = nullptr;

    struct FrameService {
        const void* owner;
        uint64_t id;  // tells a service apart from a later one of the same owner
        std::function<void()> run;
    };
    std::vector<FrameService> frameServices;
    std::vector<FrameService> runningServices;  // this frame's copy, reused between frames
    uint64_t nextServiceId = 1;
    RefPtr<Scene> runningScene;
    RefPtr<Scene> nextScene;

    double animationInterval = 1.0 / 60.0;
    bool displayStats = false;
    bool animating = true;
    bool endRequested = false;
    bool inFrame = false;
    std::function<void()> inputFeed;
    bool restartDelta = true;
    Pacing pacing = Pacing::RealTime;
    int64_t lastFrameMicros = 0;
    int64_t nextFrameDue = 0;
    float deltaTime = 0.0f;
    uint64_t totalFrames = 0;
};

}  // namespace engine
