#pragma once

#include "platform/InputRecording.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct DesktopOptions;

// What makes a run repeatable: a --seconds run's manual clock starts at a fixed instant; a
// seeded run (--seed, --record or --replay) seeds the field, the particles and the bot from
// one number; --record writes the run's input and --replay plays a recording back.
class ReplayableRun {
public:
    // 2024-01-01 12:00:00 UTC.
    static constexpr int64_t FIXED_START_MICROS = 1704110400LL * 1000000LL;

    // Before the window opens: reads the replay file (its seed, scene and window size become the
    // run's), sets the clock and the seeds. An exit code (2) with a message on a bad replay.
    std::optional<int> prepare(DesktopOptions& options);
    // Once the first scene is set: starts recording or playing back.
    void start();
    // At the end of the run: stops, writes the recording and prints the state line of a seeded
    // run. 1 when the recording could not be written, else 0.
    int finish();

    [[nodiscard]] bool isSeeded() const { return seeded; }
    [[nodiscard]] uint32_t getSeed() const { return seed; }

private:
    bool seeded = false;
    uint32_t seed = 0;
    std::string recordFile;
    bool replaying = false;
    InputRecording recording;
};

}  // namespace platform
