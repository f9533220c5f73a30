/*
 * Turns the command line's seed, record and replay choices into a run that can be repeated.
 * prepare() settles the options, clock and seeds before anything random happens, start() attaches
 * the recording to the running director, and finish() detaches it, saves and prints the final
 * state. They must be called in that order on one object, since the hooks point into its recording
 * member.
 */
#include "platform/ReplayableRun.h"

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "field/FieldRandom.h"
#include "platform/DesktopOptions.h"
#include "platform/RunState.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

std::optional<int> ReplayableRun::prepare(DesktopOptions& options) {
    if (!options.replayFile.empty()) {
        std::string error;
        std::optional<InputRecording> loaded = InputRecording::load(options.replayFile, error);
        if (!loaded) {
            std::fprintf(stderr, "fowlnet: cannot replay %s: %s\n", options.replayFile.c_str(), error.c_str());
            return 2;
        }
        // Repeating the recorded seed or scene is accepted. A different one is refused, because
        // the recorded input would then meet another game.
        if ((options.seed && *options.seed != loaded->seed) ||
            (!options.scene.empty() && options.scene != loaded->scene)) {
            std::fprintf(stderr, "fowlnet: %s was recorded with seed %u and scene \"%s\"; give no other\n",
                         options.replayFile.c_str(), loaded->seed, loaded->scene.c_str());
            return 2;
        }
        options.seed = loaded->seed;
        options.scene = loaded->scene;
        // A width of 0 counts as not given, so a size from the command line wins over the recorded
        // one.
        if (options.windowWidth == 0 && loaded->windowWidth > 0) {
            options.windowWidth = loaded->windowWidth;
            options.windowHeight = loaded->windowHeight;
        }
        recording = std::move(*loaded);
        replaying = true;
    }
    recordFile = options.recordFile;
    // Recording alone makes a run seeded, with seed 0 when none was given, because the file must
    // name a seed to replay with.
    seeded = options.seed.has_value() || !recordFile.empty() || replaying;
    seed = options.seed.value_or(0);

    engine::Clock* clock = engine::Clock::getInstance();
    // Top speed alone needs the manual clock but not the fixed start instant, which the next line
    // sets only for seeded or timed runs.
    if (seeded || options.hasSeconds() || options.speedMax) clock->setMode(engine::Clock::Mode::Manual);
    if (seeded || options.hasSeconds()) clock->setManualMicros(FIXED_START_MICROS);
    if (seeded) {
        std::srand(seed);
        fieldSeedOffset() = seed;
        // Unsigned arithmetic wraps here: seed 0 gives 0x9E3779B9 and seed 1 gives 0x3C6EF372. The
        // added one keeps seed 0 from giving a base of 0.
        engine::ParticleSystemQuad::setSeedBase(0x9E3779B9u * (seed + 1));
    }
    if (!recordFile.empty()) {
        recording.seed = seed;
        recording.scene = options.scene;
        recording.windowWidth = options.windowWidth;
        recording.windowHeight = options.windowHeight;
    }
    return std::nullopt;
}

void ReplayableRun::start() {
    if (replaying) recording.startReplay();
    if (!recordFile.empty()) recording.startRecording();
}

// Inputs left over are only reported and do not change the exit code. Recording stops before the
// save, so the list no longer grows while it is written.
int ReplayableRun::finish() {
    int code = 0;
    if (replaying) {
        recording.stopReplay();
        if (recording.pendingEntries() > 0)
            std::printf("replay: the run ended with %zu recorded inputs still to come\n", recording.pendingEntries());
    }
    if (!recordFile.empty()) {
        recording.stopRecording();
        std::string error;
        if (!recording.save(recordFile, error)) {
            std::fprintf(stderr, "fowlnet: could not write the recording %s: %s\n", recordFile.c_str(), error.c_str());
            code = 1;
        }
    }
    if (seeded) std::printf("%s\n", RunState::describe().c_str());
    return code;
}

}  // namespace platform
