// What the screenshot panel costs the frame loop: drawing the hunt into a render texture and
// copying the picture (on the loop), against encoding and writing the PNG (on a worker), and
// against the whole save done on the loop. Drawn for real on the headless SDL target.
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/RenderTexture.h"
#include "field/GameScene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/HeadlessHunt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <string>

using namespace engine;
using testsupport::EngineHarness;

namespace {

// Saves the same captured scene in two ways and splits the cost. One benchmark hands the picture
// to a worker and times the handover apart from the wait for the file; the other saves in place
// and times the whole. Both use one scene that is built on first use and deleted by main, which
// also works out how many times longer the save in place holds the loop.
std::map<std::string, std::pair<double, const char*>> figures;
using Clock = std::chrono::steady_clock;

// A hunt with a full sky, set up once.
struct Hunt : testsupport::HeadlessHunt {
    Hunt() : HeadlessHunt("bench_screenshot") {
        EngineHarness::stepFrames(2);
        fillSky();
        EngineHarness::stepFrames(30);
    }

    // The part the panel does on the frame loop: draw the scene and copy the picture out.
    RenderTexture* capture() {
        const Size win = Director::getInstance()->getWinSize();
        // The texture has the window's size, with fractions cut off. Nothing here deletes it; the
        // benchmarks clear the autorelease pool at the end of each round so that textures do not
        // pile up.
        RenderTexture* rt = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        // The scene is drawn between begin and end, which makes the texture the target instead of
        // the window.
        rt->begin();
        rt->drawNode(scene);
        rt->end();
        return rt;
    }
};

Hunt& hunt() {
    // A pointer, so that main decides when the scene is destroyed. It is not reset by the delete,
    // so no call may follow that.
    static Hunt* instance = new Hunt();
    return *instance;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_ScreenshotOffTheLoop(benchmark::State& state) {
    Hunt& h = hunt();
    double onLoop = 0, worker = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RenderTexture* rt = h.capture();
        std::future<RenderTexture::SaveResult> pending = rt->saveToFileAsync("PrtScreen.png");
        // Splits the round: with a start at 0, handover at 3 ms and the file written at 40 ms, the
        // loop is charged 3 ms and the worker 37 ms.
        const auto handedOver = Clock::now();
        // Blocks until the worker is done, so rounds never overlap and two saves never write the
        // same file at once.
        const bool ok = pending.get().ok;
        const auto written = Clock::now();
        benchmark::DoNotOptimize(ok);
        onLoop += ms(start, handedOver);
        worker += ms(handedOver, written);
        // Comes after the result is in, so the texture is not released from the pool while its
        // save is still pending.
        AutoreleasePool::getInstance()->clear();
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    figures["screenshot_on_loop_ms"] = {onLoop / n, "ms"};
    figures["screenshot_worker_ms"] = {worker / n, "ms"};
}

void BM_ScreenshotOnTheLoop(benchmark::State& state) {
    Hunt& h = hunt();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Same capture and same file name as in the other benchmark, so the difference lies in
        // where the saving is done.
        RenderTexture* rt = h.capture();
        const bool ok = rt->saveToFile("PrtScreen.png");
        total += ms(start, Clock::now());
        benchmark::DoNotOptimize(ok);
        AutoreleasePool::getInstance()->clear();
    }
    figures["screenshot_sync_save_ms"] = {total / static_cast<double>(std::max<int64_t>(state.iterations(), 1)), "ms"};
}

}  // namespace

BENCHMARK(BM_ScreenshotOffTheLoop)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotOnTheLoop)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures.count("screenshot_on_loop_ms") && figures["screenshot_on_loop_ms"].first > 0)
        figures["screenshot_sync_over_on_loop"] = {
            figures["screenshot_sync_save_ms"].first / figures["screenshot_on_loop_ms"].first, "x"};
    for (const auto& [name, value] : figures)
        std::printf("figure %s %.3f %s\n", name.c_str(), value.first, value.second);
    delete &hunt();
    return 0;
}
