#pragma once

#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "field/GameScene.h"
#include "menus/MenuLayer.h"
#include "progression/GameData.h"
#include "shell/GameLogic.h"
#include "shell/PlatformHandler.h"
#include "shell/SplashScene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <memory>
#include <string>
#include <vector>

// The engine harness with the generated resources, the settings store and player record in a
// temporary folder, the sheets the splash keeps for the whole run, and a fresh scene switcher.
// Screens are entered through the switcher, as the game does.
class MenuFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sandbox = std::make_unique<SettingsSandbox>();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
        GameLogic::releaseInstance();
        SplashScene::loadSharedSheets();
    }
    void TearDown() override {
        MenuLayer::setRemoteHooks({});
        PlatformHandler::setChannelSource({});
        GameLogic::releaseInstance();
        GameScene::releaseScene();
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        sandbox.reset();
    }

    static GameLogic* logic() { return GameLogic::getInstance(); }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // The running scene's one layer of type T, or null.
    template <typename T>
    static T* layerOf() {
        engine::Scene* scene = running();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    // Where a node sits on the screen.
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static void tapNode(const engine::Node* node) {
        const engine::Vec2 at = worldOf(node);
        tap(at.x, at.y);
    }

    std::unique_ptr<SettingsSandbox> sandbox;
    std::vector<std::string> savedSearchPaths;
};
