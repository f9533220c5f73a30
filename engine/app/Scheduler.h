#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Timers keyed by (target, key). Time is counted in integer microseconds and carried over
// between fires, so a 0.05 s timer on 0.02 s frames fires exactly 20 times a second for ever.
// A timer that falls behind fires once per interval due (several times in one frame if need
// be). Every-frame callbacks (scheduleUpdate) run before the other timers, each group in the
// order it was scheduled. A timer scheduled while timers run starts counting on the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max() - 1;

    Scheduler() = default;
    ~Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame. repeat = extra fires after the first (REPEAT_FOREVER: endless).
    // delay > 0 postpones the first fire. Scheduling an existing key replaces that timer and
    // starts it afresh. `paused` sets the paused state of all the target's timers (a target's
    // paused state lives in its timers: pausing a target without timers does nothing, so a
    // node leaving the scene costs no allocation). The callback gets the interval
    // (the delay for a delayed first fire, the frame delta for every-frame timers).
    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, const void* target, float interval, bool paused, const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    // One every-frame callback per target, called with the frame delta.
    void scheduleUpdate(const Callback& callback, const void* target, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    // Runs the function on the main thread during the next frame, after timers and actions.
    // Safe to call from any thread.
    void performFunctionInMainThread(std::function<void()> function);

    // One frame of timers: every-frame callbacks, then the other timers.
    void update(float dt);
    void updateMicros(int64_t dtMicros);
    // Runs the queued main-thread functions (the director does this once per frame; functions
    // queued meanwhile wait for the next frame).
    void runFunctionsInMainThread();

    [[nodiscard]] size_t getTimerCount() const { return index.size(); }

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        int64_t interval = 0;
        int64_t delay = 0;
        int64_t elapsed = 0;
        unsigned repeat = REPEAT_FOREVER;
        unsigned fired = 0;
        bool waitingForDelay = false;
        bool paused = false;
        bool dead = false;
    };
    using Key = std::pair<const void*, std::string>;

    void kill(Timer* timer);
    void fire(Timer* timer, float dt);
    // Sets the paused flag of every live timer of the target.
    void setTargetPaused(const void* target, bool paused);
    void compact();

    std::vector<std::unique_ptr<Timer>> updates;
    std::vector<std::unique_ptr<Timer>> timers;
    std::map<Key, Timer*> index;
    std::map<const void*, Timer*> updateIndex;
    bool updating = false;
    bool needsCompaction = false;

    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;
};

}  // namespace engine
