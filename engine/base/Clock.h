#pragma once

#include <cstdint>

namespace engine {

// The one time source of the game. Wall mode reads the system clock; manual mode only moves
// when told to (the director advances it by exactly one frame interval per frame), so every
// millisecond rule is exact and repeatable. Time is kept in integer microseconds.
class Clock {
public:
    enum class Mode { Wall, Manual };

    static Clock* getInstance();
    static void destroyInstance();

    // Switching to manual starts the manual time at the current wall time (unless set later).
    void setMode(Mode m);
    [[nodiscard]] Mode getMode() const { return mode; }
    [[nodiscard]] bool isManual() const { return mode == Mode::Manual; }

    // Microseconds since the Unix epoch (wall time, or the manual time).
    [[nodiscard]] int64_t nowMicros() const;
    [[nodiscard]] int64_t nowMillis() const { return nowMicros() / 1000; }
    [[nodiscard]] double nowSeconds() const { return static_cast<double>(nowMicros()) / 1e6; }

    // Manual mode only; ignored on the wall clock.
    void setManualMicros(int64_t micros);
    void advanceMicros(int64_t micros);
    void advanceSeconds(double seconds) { advanceMicros(secondsToMicros(seconds)); }

    // A monotonic reading for pacing and frame deltas (never goes back, unlike wall time).
    [[nodiscard]] static int64_t monotonicMicros();
    [[nodiscard]] static int64_t wallMicros();
    // Rounds to the nearest microsecond, so 0.02f counts as exactly 20000.
    [[nodiscard]] static int64_t secondsToMicros(double seconds);

private:
    Mode mode = Mode::Wall;
    int64_t manualMicros = 0;
};

}  // namespace engine
