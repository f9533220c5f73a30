/*
 * Serves the current time from the system clock or from a stored counter, depending on the mode of
 * one shared instance created on first use.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
Clock* instance = nullptr;
}

Clock* Clock::getInstance() {
    if (!instance) instance = new Clock();
    return instance;
}

void Clock::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void Clock::setMode(Mode m) {
    // Seeds only on the change from wall to manual, so asking for manual again keeps the time
    // reached.
    if (m == Mode::Manual && mode != Mode::Manual) manualMicros = wallMicros();
    mode = m;
}

int64_t Clock::nowMicros() const { return mode == Mode::Manual ? manualMicros : wallMicros(); }

void Clock::setManualMicros(int64_t micros) {
    if (mode == Mode::Manual) manualMicros = micros;
}

void Clock::advanceMicros(int64_t micros) {
    // Negative steps are dropped; only setManualMicros() can move manual time back.
    if (mode == Mode::Manual && micros > 0) manualMicros += micros;
}

int64_t Clock::monotonicMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t Clock::wallMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::secondsToMicros(double seconds) { return std::llround(seconds * 1e6); }

}  // namespace engine
