/*
 * Puts the process-wide engine state that the menu tests share into a known condition and restores
 * it afterwards, with helpers for input, sounds and platform calls. SetUp redirects the record,
 * the resource path and the language before a test builds a screen, then empties the audio log and
 * starts recording; TearDown drops the singletons and puts the search paths back. Derived fixtures
 * run this SetUp first, drive screens through press and drag, and read the outcome from takeSounds
 * and interstitials.
 */
#pragma once

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "field/GameScene.h"
#include "progression/GameData.h"
#include "shell/GameLogic.h"
#include "shell/PlatformHandler.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The engine harness on the generated resources, English texts, the record in a temporary
// folder, the splash's shared sheets loaded, a fresh scene switcher, and the sounds recorded.
class MenusFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sandbox = std::make_unique<SettingsSandbox>();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(FOWLNET_RESOURCES) + "/"});
        engine::Application::getInstance()->setLanguageOverride("en");
        // A fatal failure in SetUp keeps the test body from running, so a missing sheet is
        // reported by name here and not as a null frame later.
        for (const char* sheet :
             {"comm_res/prompt_scene.plist", "comm_res/achieve_scene.plist", "comm_res/freegold.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        GameLogic::releaseInstance();
        engine::AudioEngine::getInstance()->clearRequests();
        engine::AudioEngine::getInstance()->setRecording(true);
    }
    void TearDown() override {
        engine::AudioEngine::getInstance()->setRecording(false);
        engine::AudioEngine::getInstance()->clearRequests();
        GameLogic::releaseInstance();
        GameScene::releaseScene();
        GameData::setPromptPresenter({});
        EngineTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        // Goes last, so the temporary record is still in place while the singletons above are torn
        // down.
        sandbox.reset();
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    static GameData* record() { return GameData::shareData(); }

    // Taps the middle of a node (a menu item, a card).
    static void press(engine::Node* node) {
        // The local middle is converted to world space: an item of 100 by 40 is tapped at its own
        // (50, 20) wherever its parents put it.
        const engine::Size size = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(p.x, p.y);
    }
    static void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 5) {
        testsupport::EngineHarness::drag(from, to, steps);
    }

    // Effects played since the last call.
    static std::vector<std::string> takeSounds() {
        std::vector<std::string> paths;
        for (const engine::AudioRequest& r : engine::AudioEngine::getInstance()->getRequests())
            if (r.kind == engine::AudioRequest::Kind::PlayEffect) paths.push_back(r.path);
        // This drops requests of all kinds, music included, so a test that wants the music has to
        // read the log before calling takeSounds.
        engine::AudioEngine::getInstance()->clearRequests();
        return paths;
    }
    static int count(const std::vector<std::string>& sounds, const std::string& path) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
    }

    // Records the platform's interstitial requests (the desktop has none to show).
    static void watchInterstitials() {
        // The signature takes an int and returns a boolean; the answer is false, as if nothing was
        // shown.
        testsupport::EngineHarness::installBridgeMethod(PlatformHandler::PLATFORM_CLASS, "showInterstitialByAdShowType",
                                                        "(I)Z", engine::JavaBridge::Value{false});
    }
    // The count runs from the start of the test; takeSounds does not reset it.
    static size_t interstitials() {
        return testsupport::EngineHarness::bridgeCallsTo("showInterstitialByAdShowType").size();
    }

    std::unique_ptr<SettingsSandbox> sandbox;
    std::vector<std::string> savedSearchPaths;
};
