/*
 * Runs keyed timers and one every-frame callback per target on a clock of integer microseconds.
 * Two vectors own the timers and set the firing order, while two maps find the live ones.
 * Unscheduling takes a timer out of its map at once and marks it dead; compact frees it later,
 * after the update if one is running, so callbacks may add and remove timers freely. Only the
 * queue of main-thread functions is guarded by a mutex.
 */
#include "engine/app/Scheduler.h"

#include "engine/base/Clock.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(const Callback& callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    // The replacement joins the end of the firing order. An empty callback has already returned,
    // leaving an existing timer in place.
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max<int64_t>(0, Clock::secondsToMicros(interval));
    timer->delay = std::max<int64_t>(0, Clock::secondsToMicros(delay));
    timer->waitingForDelay = timer->delay > 0;
    timer->repeat = repeat;
    index[{target, key}] = timer.get();
    timers.push_back(std::move(timer));
    // Must follow the index entry, since the flag is set by walking the index.
    setTargetPaused(target, paused);
}

// Only marks the timer; the caller must also remove its map entry, or compact would leave a
// dangling pointer there.
void Scheduler::kill(Timer* timer) {
    if (timer->dead) return;
    timer->dead = true;
    needsCompaction = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = index.find({target, key});
    if (it == index.end()) return;
    kill(it->second);
    index.erase(it);
    // During an update the timer may be the one whose callback is running, so freeing it here
    // would destroy that callback under its own feet.
    if (!updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return index.count({target, key}) > 0; }

void Scheduler::scheduleUpdate(const Callback& callback, const void* target, bool paused) {
    if (!callback) return;
    unscheduleUpdate(target);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->callback = callback;
    updateIndex[target] = timer.get();
    updates.push_back(std::move(timer));
    setTargetPaused(target, paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = updateIndex.find(target);
    if (it == updateIndex.end()) return;
    kill(it->second);
    updateIndex.erase(it);
    if (!updating) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Keys sort by target, then by text, and the empty string sorts first, so this finds the
    // target's first timer.
    auto it = index.lower_bound({target, std::string()});
    while (it != index.end() && it->first.first == target) {
        kill(it->second);
        it = index.erase(it);
    }
    unscheduleUpdate(target);
    // Still needed after unscheduleUpdate, which returns early when the target has no every-frame
    // callback.
    if (!updating) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& [key, timer] : index) kill(timer);
    for (auto& [key, timer] : updateIndex) kill(timer);
    index.clear();
    updateIndex.clear();
    if (!updating) compact();
}

// A paused timer keeps its elapsed time: a 1 s timer paused at 0.4 s fires 0.6 s after it resumes.
void Scheduler::setTargetPaused(const void* target, bool paused) {
    for (auto it = index.lower_bound({target, std::string()}); it != index.end() && it->first.first == target; ++it) {
        it->second->paused = paused;
    }
    auto update = updateIndex.find(target);
    if (update != updateIndex.end()) update->second->paused = paused;
}

void Scheduler::pauseTarget(const void* target) { setTargetPaused(target, true); }

void Scheduler::resumeTarget(const void* target) { setTargetPaused(target, false); }

bool Scheduler::isTargetPaused(const void* target) const {
    auto update = updateIndex.find(target);
    if (update != updateIndex.end()) return update->second->paused;
    auto it = index.lower_bound({target, std::string()});
    // One timer is enough to ask, because setTargetPaused gives all timers of a target the same
    // flag.
    return it != index.end() && it->first.first == target && it->second->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(std::move(function));
}

void Scheduler::runFunctionsInMainThread() {
    std::vector<std::function<void()>> pending;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Swapped out so that the functions run without the lock; one that queues another would
        // otherwise deadlock on the mutex.
        pending.swap(queue);
    }
    for (auto& f : pending) {
        if (f) f();
    }
}

void Scheduler::fire(Timer* timer, float dt) {
    ++timer->fired;
    // With repeat 2 the third fire is the last (3 > 2); with repeat 0 the first is.
    bool last = timer->repeat != REPEAT_FOREVER && timer->fired > timer->repeat;
    if (last) {
        // Unscheduled before the call so that the call may schedule the same key again.
        auto it = index.find({timer->target, timer->key});
        if (it != index.end() && it->second == timer) index.erase(it);
        kill(timer);
    }
    // A last fire runs on a timer already marked dead, which stays in memory because compact waits
    // for the update to end.
    timer->callback(dt);
}

void Scheduler::update(float dt) { updateMicros(std::max<int64_t>(0, Clock::secondsToMicros(dt))); }

void Scheduler::updateMicros(int64_t dtMicros) {
    updating = true;
    float dt = static_cast<float>(static_cast<double>(dtMicros) / 1e6);
    // The count is fixed beforehand so that callbacks added during the loop wait for the next
    // frame. Indexing survives a growing vector, where iterators would not.
    size_t updateCount = updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Timer* timer = updates[i].get();
        if (timer->dead || timer->paused) continue;
        timer->callback(dt);
    }
    size_t timerCount = timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* timer = timers[i].get();
        if (timer->dead || timer->paused) continue;
        timer->elapsed += dtMicros;
        if (timer->waitingForDelay) {
            if (timer->elapsed < timer->delay) continue;
            // The surplus counts towards the interval: with delay 0.5 s and interval 0.2 s, 0.75 s
            // elapsed leaves 0.25 s, so the loop below fires once more and carries 0.05 s over.
            timer->elapsed -= timer->delay;
            timer->waitingForDelay = false;
            fire(timer, static_cast<float>(static_cast<double>(timer->delay) / 1e6));
            // After the delay an every-frame timer next fires on the following frame.
            if (timer->interval == 0) {
                timer->elapsed = 0;
                continue;
            }
        }
        if (timer->interval == 0) {
            if (!timer->dead) fire(timer, dt);
            timer->elapsed = 0;
            continue;
        }
        float intervalSeconds = static_cast<float>(static_cast<double>(timer->interval) / 1e6);
        // All conditions are tested again after each fire, since the callback may unschedule or
        // pause its own timer. A 0.05 s timer on a 0.12 s frame fires twice and keeps 0.02 s;
        // fires still due at a pause come after resuming.
        while (!timer->dead && timer->elapsed >= timer->interval && !timer->paused) {
            timer->elapsed -= timer->interval;
            fire(timer, intervalSeconds);
        }
    }
    updating = false;
    if (needsCompaction) compact();
}

// remove_if keeps the survivors in order, and with it the firing order.
void Scheduler::compact() {
    auto dead = [](const std::unique_ptr<Timer>& t) { return t->dead; };
    updates.erase(std::remove_if(updates.begin(), updates.end(), dead), updates.end());
    timers.erase(std::remove_if(timers.begin(), timers.end(), dead), timers.end());
    needsCompaction = false;
}

}  // namespace engine
