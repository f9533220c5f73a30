#pragma once

#include "engine/app/Director.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Backend;
}

namespace platform {

// The order in which a run of the game comes up and goes down. Each step is brought up in turn
// and joins the steps that are up; teardown undoes them in reverse, also when a later step
// failed to come up, so nothing is left half-started and nothing is torn down before what
// depends on it. The game, the test harnesses and the benchmarks share the engine's steps
// (startEngine) so their order is written once.
class GameLifetime {
public:
    GameLifetime() = default;
    GameLifetime(const GameLifetime&) = delete;
    GameLifetime& operator=(const GameLifetime&) = delete;
    ~GameLifetime();

    // Runs `start`; when it holds, the step is up and `stop` undoes it at teardown. When it fails
    // the step is not up (its `stop` never runs) and false is returned; the caller ends the run,
    // and teardown takes down the steps before it.
    bool bringUp(const std::string& name, const std::function<bool()>& start, std::function<void()> stop);
    // A step that cannot fail: only its undoing is recorded.
    void bringUp(const std::string& name, std::function<void()> stop);

    // What the engine's services need from their owner.
    struct EngineStart {
        engine::Backend* backend = nullptr;  // drawn into; brought up by the caller before
        engine::Director::Pacing pacing = engine::Director::Pacing::RealTime;
        // The process's audio device is closed at the end (a test keeps its player for the run).
        bool endAudio = true;
        // The game's own singletons, dropped after the director and before the engine's caches
        // that their objects hold.
        std::function<void()> releaseGameSingletons;
    };
    // Brings up, in order: "autorelease pool", "audio" (when it is ended), "caches", "game
    // singletons" and "director" (frame interval 0.02 s, the pacing, the backend).
    void startEngine(const EngineStart& start);

    // Takes every step that is up down, the last one first. Also run by the destructor.
    void tearDown();

    [[nodiscard]] std::vector<std::string> stepsUp() const;
    [[nodiscard]] bool isUp(const std::string& name) const;

private:
    struct Step {
        std::string name;
        std::function<void()> stop;
    };
    std::vector<Step> up;
};

}  // namespace platform
