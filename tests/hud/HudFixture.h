#pragma once

#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <memory>
#include <string>
#include <vector>

// The engine harness over an empty running scene, with the generated resources on the search
// path and the settings store in a temporary folder. The prompt sheet is loaded as the splash
// does for the whole run.
class HudFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sandbox = std::make_unique<SettingsSandbox>();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/prompt_scene.plist");
        scene = runEmptyScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        sandbox.reset();
    }

    std::unique_ptr<SettingsSandbox> sandbox;
    std::vector<std::string> savedSearchPaths;
    engine::Scene* scene = nullptr;
};
