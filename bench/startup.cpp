// Cost of starting the game: from the start-up sequence to the first drawn splash frame, and on
// to the first drawn menu frame, on the real headless target with the generated resources. The
// splash's one-second wait runs on the manual clock, so the menu figure is the work of getting
// there (fonts, sheets, 51 drawn frames), not the wait itself. startup_menu_cpu_ms is the
// process's CPU time (every thread) from opening the target to the first menu frame: under
// taskset -c 0 the work one core does to get there.
#include "engine/app/Director.h"
#include "engine/backend/SdlBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "shell/AppDelegate.h"
#include "shell/MenuScene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>

using namespace engine;
using testsupport::EngineHarness;

namespace {

double splashTotalMs = 0.0;
double menuTotalMs = 0.0;
double menuCpuTotalMs = 0.0;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
int64_t runs = 0;

void BM_StartupToMenu(benchmark::State& state) {
    for (auto _ : state) {
        SettingsSandbox sandbox;
        EngineHarness::setUp();
        FileUtils::getInstance()->setSearchPaths({FOWLNET_RESOURCES});
        const double cpuStart = processCpuMs();
        SdlBackendOptions options;
        options.target = SdlBackendOptions::Target::Headless;
        std::string error;
        std::unique_ptr<SdlBackend> backend = SdlBackend::create(options, &error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            break;
        }
        Director* director = Director::getInstance();
        director->setBackend(backend.get());

        auto start = std::chrono::steady_clock::now();
        AppDelegate app;
        if (!app.applicationDidFinishLaunching()) {
            state.SkipWithError("the start-up failed");
            break;
        }
        EngineHarness::stepFrames(1);
        auto splash = std::chrono::steady_clock::now();
        int frames = 0;
        while (!dynamic_cast<MenuScene*>(director->getRunningScene()) && frames < 500) {
            EngineHarness::stepFrames(1);
            ++frames;
        }
        EngineHarness::stepFrames(1);
        auto menu = std::chrono::steady_clock::now();
        menuCpuTotalMs += processCpuMs() - cpuStart;

        splashTotalMs += std::chrono::duration<double, std::milli>(splash - start).count();
        menuTotalMs += std::chrono::duration<double, std::milli>(menu - start).count();
        ++runs;
        director->setBackend(nullptr);
        EngineHarness::tearDown();
        backend.reset();
    }
}

}  // namespace

BENCHMARK(BM_StartupToMenu)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (runs > 0) {
        std::printf("figure startup_to_splash_ms %.3f ms\n", splashTotalMs / static_cast<double>(runs));
        std::printf("figure startup_to_menu_ms %.3f ms\n", menuTotalMs / static_cast<double>(runs));
        std::printf("figure startup_menu_cpu_ms %.3f ms\n", menuCpuTotalMs / static_cast<double>(runs));
    }
    return 0;
}
