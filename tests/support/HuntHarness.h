#pragma once

#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <memory>
#include <string>
#include <vector>

class GameScene;

// The shared hunting scene over the generated resources, in English, with a fresh player record
// in a temporary settings store. The field is quiet: no birds, no tick, nothing spawns, so gold
// and catches change only as a test makes them.
class HuntTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the hunt's sheets, builds and runs the hunt; null when it cannot be built.
    GameScene* runHunt();
    // Gold on the record as an exact number.
    static int64_t gold();
    // Steps frames until `done` holds or `seconds` of game time pass; true when it held.
    template <typename Done>
    static bool stepUntil(double seconds, Done done) {
        for (int frame = 0; frame < static_cast<int>(seconds / 0.02); ++frame) {
            if (done()) return true;
            stepFrames(1);
        }
        return done();
    }

    std::unique_ptr<SettingsSandbox> sandbox;

private:
    std::vector<std::string> savedSearchPaths;
};
