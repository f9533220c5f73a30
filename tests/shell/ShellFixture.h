#pragma once

#include "engine/io/FileUtils.h"
#include "field/GameScene.h"
#include "progression/GameData.h"
#include "shell/AppDelegate.h"
#include "shell/GameLogic.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <memory>
#include <string>
#include <vector>

// The engine harness with the generated resources on the search path, the settings store and
// player record in a temporary folder, and the scene switcher fresh for every test.
class ShellFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sandbox = std::make_unique<SettingsSandbox>();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
        GameLogic::releaseInstance();
    }
    void TearDown() override {
        GameLogic::releaseInstance();
        GameScene::releaseScene();
        GameData::setPromptPresenter({});
        // A start-up installs the remote configuration's links; none outlives its test.
        AppDelegate::releaseRemoteConfiguration();
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        sandbox.reset();
    }

    static GameLogic* logic() { return GameLogic::getInstance(); }

    std::unique_ptr<SettingsSandbox> sandbox;
    std::vector<std::string> savedSearchPaths;
};
