#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/SdlBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "field/GameScene.h"
#include "platform/AutoPlayer.h"
#include "platform/ConfigChecker.h"
#include "platform/DataFolderLock.h"
#include "platform/DesktopBridge.h"
#include "platform/DesktopOptions.h"
#include "platform/DisplaySettings.h"
#include "platform/GameLifetime.h"
#include "platform/ProductName.h"
#include "platform/ReplayableRun.h"
#include "platform/ResourceLocator.h"
#include "platform/RunReport.h"
#include "platform/ScriptedTaps.h"
#include "progression/GameData.h"
#include "progression/RecordAutosave.h"
#include "shell/AppDelegate.h"
#include "shell/PlatformHandler.h"

#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#else
#include <curl/curl.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t AUTOPLAY_SEED = 20240101u;

// The resource folder when the command line names none: the build tree's, the installed
// prefix's (relative to the executable) or one under $XDG_DATA_DIRS. Empty, with a message,
// when none holds the resources.
std::string defaultResourceFolder() {
    const std::vector<std::string> places = platform::ResourceLocator::candidates(
        platform::ResourceLocator::executableFolder(), FOWLNET_INSTALLED_RESOURCES, std::getenv("XDG_DATA_DIRS"));
    std::string found = platform::ResourceLocator::find(places);
    if (found.empty()) {
        std::string list;
        for (const std::string& place : places) list += (list.empty() ? "" : ", ") + place;
        std::fprintf(stderr, "fowlnet: no game resources in %s; name their folder with --resources\n", list.c_str());
    }
    return found;
}

engine::SdlBackendOptions::Renderer rendererFromName(const std::string& name) {
    using Choice = engine::SdlBackendOptions::Renderer;
    if (name == "cpu") return Choice::Cpu;
    if (name == "gl") return Choice::OpenGL;
    if (name == "software") return Choice::Software;
    return Choice::Auto;
}

// path as an absolute, normalised folder name ending in '/'.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) full = path;
    std::string text = full.lexically_normal().string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

// Locks the writable folder; an exit code when another copy of the game holds it.
std::optional<int> lockDataFolder(platform::DataFolderLock& lock) {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    std::string problem;
    switch (lock.acquire(folder, &problem)) {
        case platform::DataFolderLock::Result::HeldByAnother:
            std::fprintf(stderr, "fowlnet: the game is already running with the data folder %s\n", folder.c_str());
            return 1;
        case platform::DataFolderLock::Result::Refused:
            std::fprintf(stderr, "fowlnet: cannot lock the data folder: %s; remove it or choose another --data-dir\n",
                         problem.c_str());
            return 1;
        case platform::DataFolderLock::Result::Unavailable:
            std::fprintf(stderr, "fowlnet: could not lock the data folder (%s); carrying on\n", problem.c_str());
            return std::nullopt;
        case platform::DataFolderLock::Result::Locked: return std::nullopt;
    }
    return std::nullopt;
}

// Everything a run holds, in the order it is made; the lifetime is the last member, so its
// teardown runs while the rest still exists.
struct DesktopRun {
    platform::DataFolderLock folderLock;
    platform::ReplayableRun replayable;
    std::unique_ptr<engine::SdlBackend> backend;
    AppDelegate app;
    std::unique_ptr<platform::AutoPlayer> bot;
    std::optional<platform::ScriptedTaps> taps;
    std::optional<platform::RunReport> report;
    // The record as the run found it, for the autoplay summary.
    struct {
        unsigned goldAtStart = 0;
        int32_t caughtAtStart = 0;
        int32_t tasksAtStart = 0;
    } startRecord;
    std::string resources;
    bool letterbox = false;
    int exitCode = 1;
    platform::GameLifetime lifetime;
};

// The process's own services: libcurl, folders, signals, the folder lock, sound and clock, the
// run's seeds. False (with the run's exit code set) when the run cannot go on.
bool bringUpProcess(DesktopRun& run, platform::DesktopOptions& options) {
    using namespace engine;
    platform::GameLifetime& lifetime = run.lifetime;
#ifndef __EMSCRIPTEN__
    // libcurl's global state is set up once, before any thread exists, and torn down last,
    // after the HTTP worker has stopped.
    const bool curl = lifetime.bringUp(
        "libcurl",
        [] {
            if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) return true;
            std::fprintf(stderr, "fowlnet: could not initialise libcurl\n");
            return false;
        },
        [] {
            HttpClient::destroyInstance();
            curl_global_cleanup();
        });
    if (!curl) return false;
#endif
    // Folders are made absolute once, here, so that nothing later depends on the working folder;
    // the data folder's name is the program's, which the engine does not know.
    const bool folders = lifetime.bringUp(
        "folders",
        [&] {
            platform::nameEngineServices();
            Application::getInstance()->setLanguageOverride(options.lang);
            run.resources = options.resources.empty() ? defaultResourceFolder() : absoluteFolder(options.resources);
            if (run.resources.empty()) return false;
            FileUtils::getInstance()->setSearchPaths({run.resources});
            if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(absoluteFolder(options.dataDir));
            return true;
        },
        {});
    if (!folders) return false;
    // A termination or hang-up (the terminal closing) from here on ends the loop, and the record
    // is saved on the way out.
    SdlBackend::catchTerminationSignals();
    // One copy of the game per data folder, taken before anything reads the record.
    if (!lifetime.bringUp(
            "data folder lock", [&] { return !lockDataFolder(run.folderLock); }, [&] { run.folderLock.release(); }))
        return false;
    // Muted before the first sound request, so the audio device is never opened.
    if (options.mute) AudioEngine::getInstance()->setMuted(true);
    // A run of fixed game time, or one as fast as possible, is on the manual clock so that it
    // is exact and repeatable; play is on the wall clock.
    if (options.hasSeconds() || options.speedMax) Clock::getInstance()->setMode(Clock::Mode::Manual);
    // Seeds, the fixed start instant of a timed run, and --record / --replay.
    return lifetime.bringUp("replay",
                            [&] {
                                if (auto code = run.replayable.prepare(options)) {
                                    run.exitCode = *code;
                                    return false;
                                }
                                return true;
                            },
                            {});
}

// The window (or drawing with no display), the engine on it and the phone side's services.
bool bringUpEngine(DesktopRun& run, const platform::DesktopOptions& options) {
    using namespace engine;
    // A window when a display exists, else drawing with no display (at the --window size).
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool haveDisplay = (display && *display) || (wayland && *wayland);
#ifdef __EMSCRIPTEN__
    haveDisplay = true;  // the page's canvas
#endif
    SdlBackendOptions target;
    target.target =
        options.headless || !haveDisplay ? SdlBackendOptions::Target::Headless : SdlBackendOptions::Target::Window;
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        target.width = options.windowWidth;
        target.height = options.windowHeight;
    }
    // Full screen and the fit as given, or as remembered in the settings file.
    target.fullscreen = platform::DisplaySettings::chooseFullscreen(options);
    run.letterbox = platform::DisplaySettings::chooseLetterbox(options);
    target.renderer = rendererFromName(options.renderer);
    target.title = platform::PRODUCT_NAME;
    const bool window = run.lifetime.bringUp(
        "window",
        [&] {
            std::string error;
            run.backend = SdlBackend::create(target, &error);
            if (!run.backend) std::fprintf(stderr, "fowlnet: %s\n", error.c_str());
            return run.backend != nullptr;
        },
        [&] { run.backend.reset(); });
    if (!window) return false;
    SdlBackend* backend = run.backend.get();
    engine::log("renderer: %s (%s)", backend->getRendererName().c_str(), backend->getRendererReason().c_str());
    // Only the last frame is saved, but a window keeps no pixels unless asked to beforehand.
    if (!options.screenshot.empty()) backend->setKeepFrames(true);
    platform::GameLifetime::EngineStart engineStart;
    engineStart.backend = backend;
    engineStart.pacing = options.speedMax ? Director::Pacing::AsFastAsPossible : Director::Pacing::RealTime;
    engineStart.releaseGameSingletons = [] {
        AppDelegate::releaseRemoteConfiguration();
        GameData::releaseData();
        QMTextManager::releaseInstance();
        QMSoundEngine::releaseInstance();
    };
    run.lifetime.startEngine(engineStart);
    backend->setBarColor(platform::DisplaySettings::BAR_COLOR);
    backend->setFullscreenListener([](bool on) { platform::DisplaySettings::rememberFullscreen(on); });

    // The phone side's services, as the desktop offers them.
    platform::DesktopBridge::install({FOWLNET_VERSION, options.channel});
    return true;
}

// The game itself, then the players and watchers of the run: the bot, the replay, the
// scripted taps and the report.
bool bringUpGame(DesktopRun& run, const platform::DesktopOptions& options) {
    using namespace engine;
    platform::GameLifetime& lifetime = run.lifetime;
    lifetime.bringUp("hunt scene", [] { GameScene::releaseScene(); });
    // The HTTP worker stops before the scene graph that its call-backs may touch goes away.
    lifetime.bringUp("http client", [] { HttpClient::destroyInstance(); });
    if (options.autosave > 0.0) RecordAutosave::setInterval(static_cast<float>(options.autosave));
    run.app.setStartScene(AppDelegate::sceneFromName(options.scene));
    run.app.setConfigUrl(options.configUrl);
    // Closing the window ends the process without a trip to the background, so the record is
    // saved on the way down as the background would.
    const bool launched = lifetime.bringUp(
        "launch",
        [&] {
            const bool built = run.app.applicationDidFinishLaunching();
            // The desktop's fit over the game's own (stretch): a window may take any shape.
            if (run.letterbox)
                Director::getInstance()->getOpenGLView()->setResolutionPolicy(ResolutionPolicy::SHOW_ALL);
            if (!built) {
                std::fprintf(stderr, "fowlnet: the first scene could not be built (are the resources in %s?)\n",
                             run.resources.c_str());
            }
            return built;
        },
        [] { AppDelegate::applicationDidEnterBackground(); });
    if (!launched) return false;
    run.startRecord.goldAtStart = GameData::shareData()->gold.getValue();
    run.startRecord.caughtAtStart = GameData::shareData()->caughtTotal;
    run.startRecord.tasksAtStart = GameData::shareData()->tasksCompleted;

    // The bot plays whenever the hunt runs; a fixed seed makes a run on the manual clock replay.
    if (options.autoplay) {
        run.bot = std::make_unique<platform::AutoPlayer>(run.replayable.isSeeded() ? run.replayable.getSeed()
                                                                                   : AUTOPLAY_SEED);
        run.bot->start();
        lifetime.bringUp("autoplay", [&] { run.bot.reset(); });
    }
    run.replayable.start();
    run.taps.emplace(options.taps);
    run.taps->start();
    lifetime.bringUp("scripted taps", [&] { run.taps->stop(); });
    run.report.emplace(static_cast<float>(options.reportEvery));
    run.report->start();
    lifetime.bringUp("run report", [&] { run.report->stop(); });
    return true;
}

// A headless demo shows nothing, so it says what happened.
void printAutoplaySummary(const platform::AutoPlayer& bot, unsigned goldAtStart, int32_t caughtAtStart,
                          int32_t tasksAtStart) {
    GameData* record = GameData::shareData();
    long long props = 0;
    for (int i = 0; i < 5; ++i) props += bot.getPropUses(i);
    std::printf(
        "autoplay: scenes %s; %lld shots, %d birds caught, gold %u -> %u, level %d, %lld props used, "
        "%d tasks done, %lld eggs opened, %lld dialogs answered\n",
        bot.describeScenesPassed().c_str(), static_cast<long long>(bot.getShotTaps()),
        record->caughtTotal - caughtAtStart, goldAtStart, record->gold.getValue(), static_cast<int>(record->level),
        props, record->tasksCompleted - tasksAtStart, static_cast<long long>(bot.getEggsOpened()),
        static_cast<long long>(bot.getOverlaysAnswered()));
    std::printf("autoplay: tour %lld shop visits, %lld purchases, %lld trips to the menu, maps chosen %s\n",
                static_cast<long long>(bot.getShopVisits()), static_cast<long long>(bot.getPurchases()),
                static_cast<long long>(bot.getMenuTrips()),
                bot.getMapsChosen().empty() ? "none" : bot.getMapsChosen().c_str());
    std::printf("autoplay: %s\n", bot.describeLedger().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    platform::DesktopOptions options;
    if (auto code = platform::DesktopOptions::parse(argc, argv, options)) return *code;
    if (!options.checkConfig.empty()) {
        engine::Application::getInstance()->setLanguageOverride(options.lang);
        return platform::ConfigChecker::run(
            options.checkConfig,
            {FOWLNET_VERSION, options.channel.empty() ? PlatformHandler::DEFAULT_CHANNEL_ID : options.channel},
            std::cout);
    }

    // Whatever came up is taken down in reverse when the run ends here, at any step.
    DesktopRun run;
    if (!bringUpProcess(run, options) || !bringUpEngine(run, options)) return run.exitCode;
    if (!bringUpGame(run, options)) return run.exitCode;
    engine::Director* director = engine::Director::getInstance();
#ifdef __EMSCRIPTEN__
    // The page's animation frames drive the game from here on; this call does not return, and
    // everything above stays alive while the page is open.
    if (!options.hasSeconds()) app::runBrowserLoop();
#endif
    if (options.hasSeconds()) {
        director->runFor(options.seconds);
    } else {
        director->run();
    }
    int exitCode = 0;
    if (!options.screenshot.empty() && !run.backend->saveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "fowlnet: could not save the screenshot %s\n", options.screenshot.c_str());
        exitCode = 1;
    }
    if (run.bot) {
        printAutoplaySummary(*run.bot, run.startRecord.goldAtStart, run.startRecord.caughtAtStart,
                             run.startRecord.tasksAtStart);
    }
    if (run.replayable.finish() != 0) exitCode = 1;
    return exitCode;
}
