#include "app/BrowserLoop.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "menus/TutorialsLayer.h"
#include "platform/RunState.h"
#include "progression/GameData.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

void browserTurn() {
    if (engine::Director::getInstance()->runTurn()) return;
    // The game ended itself (its quit button): the page says so instead of freezing.
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.fowlnetEnded) Module.fowlnetEnded();
    });
}

}  // namespace

namespace app {

void runBrowserLoop() {
    // 0 frames per second: the page's own animation frames; true: the call never returns, so
    // main's stack frame is kept.
    emscripten_set_main_loop(browserTurn, 0, 1);
    std::abort();  // not reached
}

}  // namespace app

// The page calls these on visibilitychange and pagehide: a hidden page gets no animation
// frames, so the background (which saves the record) cannot wait for the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void fowlnetPageHidden() {
    engine::Application* application = engine::Application::getInstance();
    if (!application->isInBackground()) application->applicationDidEnterBackground();
}

extern "C" EMSCRIPTEN_KEEPALIVE void fowlnetPageShown() {
    engine::Application* application = engine::Application::getInstance();
    if (application->isInBackground()) application->applicationWillEnterForeground();
}

// Frames the game has drawn, for the page and its browser test.
extern "C" EMSCRIPTEN_KEEPALIVE double fowlnetFrames() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    return director ? static_cast<double>(director->getTotalFrames()) : 0.0;
}

// Where the game stands ("state: ... (scene menu, gold 1100, ...), tutorial pending", and the
// tutorial's step while it runs), for the
// page's console and its browser test. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fowlnetState() {
    static std::string line;
    line =
        platform::RunState::describe() + ", tutorial " + (GameData::shareData()->tutorialPending ? "pending" : "done");
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* tutorial = dynamic_cast<TutorialsLayer*>(child))
                line += ", tutorial step " + std::to_string(tutorial->step);
        }
    }
    return line.c_str();
}
