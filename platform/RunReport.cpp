/*
 * Prints a flushed status line at a fixed interval, driven by the director's scheduler. The timer
 * is registered under this object and one key, and the same pair removes it again.
 */
#include "platform/RunReport.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Ref.h"
#include "progression/GameData.h"

#include <cstdio>

namespace platform {

namespace {
constexpr const char* TIMER_KEY = "run_report";
}

RunReport::RunReport(float everySeconds) : every(everySeconds) {}

// The scheduled callback holds a pointer to this object, so it must be gone before the object is.
RunReport::~RunReport() { stop(); }

// A second call changes nothing, and an interval of zero or less turns the report off.
void RunReport::start() {
    if (started || every <= 0.0f) return;
    started = true;
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { print(dt); }, this, every, false,
                                                              TIMER_KEY);
}

void RunReport::stop() {
    if (!started) return;
    started = false;
    if (engine::Director* director = engine::Director::getInstanceIfExists())
        director->getScheduler()->unschedule(TIMER_KEY, this);
}

// The time shown is the sum of the intervals the scheduler passes in. It runs on after a stop and
// a new start.
void RunReport::print(float dt) {
    elapsed += dt;
    GameData* record = GameData::shareData();
    std::printf("report: t=%.0fs live_objects=%lld gold=%u caught=%d level=%d tasks=%d\n", elapsed,
                static_cast<long long>(engine::Ref::liveCount()), record->gold.getValue(), record->caughtTotal,
                static_cast<int>(record->level), static_cast<int>(record->tasksCompleted));
    // A run that is killed keeps every line it printed.
    std::fflush(stdout);
}

}  // namespace platform
