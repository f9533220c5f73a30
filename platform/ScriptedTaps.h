#pragma once

#include "platform/DesktopOptions.h"

#include <cstdint>
#include <vector>

namespace platform {

// Plays taps given on the command line through the real touch path: each goes down on the
// first frame at or after its time (game time since start()) and up on the next frame, so a
// run can open panels before its screenshot.
class ScriptedTaps {
public:
    explicit ScriptedTaps(std::vector<ScriptedTap> taps);
    ~ScriptedTaps();
    ScriptedTaps(const ScriptedTaps&) = delete;
    ScriptedTaps& operator=(const ScriptedTaps&) = delete;

    void start();
    void stop();
    // Taps that have gone down and up.
    [[nodiscard]] size_t getDoneCount() const { return done; }

private:
    void step();

    std::vector<ScriptedTap> taps;  // in time order
    size_t done = 0;
    bool pressed = false;  // taps[done] is down
    bool started = false;
    int64_t startMicros = 0;
};

}  // namespace platform
