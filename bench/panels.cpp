// What opening a panel costs the frame it opens in: building the shop (its sheet loaded from
// disk and its five cards), a detail panel, the achievement list (68 labels) and the settings,
// over a hunt on the headless SDL target, each drawn once so the label pictures are made too.
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"
#include "field/GameScene.h"
#include "menus/AchieveListLayer.h"
#include "menus/ItemPanel.h"
#include "menus/SettingLayer.h"
#include "menus/StoreLayer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/HeadlessHunt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace engine;
using testsupport::EngineHarness;

namespace {

// Times four panels and a bare frame over one shared scene. Panel benchmarks hand a factory to
// measure, which clocks creation, attachment and one draw, then removes the panel off the clock;
// the bare frame gives the baseline to hold them against. Means collect in a map keyed by figure
// name, and main prints it after the benchmark library has finished, so lines come out sorted by
// name and not in run order.
std::map<std::string, double> figures;
using Clock = std::chrono::steady_clock;

// The hunt the panels open over, its first birds in the air.
struct Hunt : testsupport::HeadlessHunt {
    Hunt() : HeadlessHunt("bench_panels") { EngineHarness::stepFrames(30); }
};

// Built on the first call and then shared. Holding a pointer leaves destruction to main instead of
// static teardown at exit; after that delete the reference must not be used again.
Hunt& hunt() {
    static Hunt* instance = new Hunt();
    return *instance;
}

// Opens the panel over the hunt and draws the frame; the panel goes again before the next
// round (taking its sheet with it, so every round loads it anew).
void measure(benchmark::State& state, const char* figure, const std::function<Node*()>& open) {
    // Fetched before the loop, so building the scene never lands in the first round's time.
    Hunt& h = hunt();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Node* panel = open();
        h.scene->addChild(panel, 1, PANEL_TAG);
        Director::getInstance()->drawScene();
        // The clock stops before the removal. The library's own report counts the whole round,
        // removal and second draw included, so it reads higher than this figure.
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        h.scene->removeChild(panel, true);
        AutoreleasePool::getInstance()->clear();
        Director::getInstance()->drawScene();
    }
    // The library may call a benchmark several times with growing round counts; each call
    // overwrites the entry, so the last one stays. The max avoids dividing by zero. Example: 12
    // rounds totalling 30 ms store 2.5.
    figures[figure] = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_FrameAlone(benchmark::State& state) {
    // Nothing reads h, but the call is needed: it makes sure the scene is built and running before
    // the first draw is timed.
    Hunt& h = hunt();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Director::getInstance()->drawScene();
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    (void)h;
    figures["panel_none_frame_ms"] = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_OpenShop(benchmark::State& state) {
    measure(state, "panel_shop_open_ms", [] { return StoreLayer::create(); });
}

void BM_OpenDetail(benchmark::State& state) {
    // The detail panel is timed without its sheet's load, which happens here, ahead of the loop.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(StoreLayer::SHEET);
    measure(state, "panel_detail_open_ms", [] {
        return ItemPanel::createWithContent(ITEM_PROP, 3, "prop_jiabei.png", "Super shot",
                                            "One free shot of the lightning beam.", "350", nullptr, nullptr);
    });
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(StoreLayer::SHEET);
}

void BM_OpenAchievements(benchmark::State& state) {
    measure(state, "panel_achievements_open_ms", [] { return AchieveListLayer::create(); });
}

void BM_OpenSettings(benchmark::State& state) {
    measure(state, "panel_settings_open_ms", [] { return SettingLayer::create(); });
}

}  // namespace

BENCHMARK(BM_FrameAlone)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenShop)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDetail)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAchievements)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSettings)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after Shutdown, so these lines follow the library's own report.
    for (const auto& [name, value] : figures) std::printf("figure %s %.3f ms\n", name.c_str(), value);
    // If a filter left every benchmark out, this call builds the scene only to delete it.
    delete &hunt();
    return 0;
}
