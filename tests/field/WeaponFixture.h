#pragma once

#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
}

// A running headless scene with the pictures the cannon, shots, nets, beams, prop balls and
// reward effects ask for, written as real sheets into a temporary resource folder (strict
// resource mode stays on: a frame the code asks for and the sheets lack fails the test). The
// player record lives on its own settings file; sounds are recorded.
class WeaponFixture : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Effect paths played since the last clearSounds(), in order.
    [[nodiscard]] static std::vector<std::string> sounds();
    [[nodiscard]] static int soundCount(const std::string& path);
    static void clearSounds();

    static void setGold(unsigned gold);
    [[nodiscard]] static unsigned gold();

    SettingsSandbox sandbox;
    engine::Scene* scene = nullptr;

private:
    std::vector<std::string> savedSearchPaths;
};
