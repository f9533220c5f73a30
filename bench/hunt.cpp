// Cost of the busiest hunt: 45 birds (10 of them burning or frozen), 30 nets, 10 shots, 2
// lightning beams and coins in flight under the full HUD with the prop column out, two props
// cooling down and a ball being aimed, drawn for real on the headless SDL target. Figures: one
// field tick, a frame's update without drawing, a whole frame, and the floor: the same frame's
// recorded quads submitted straight to SDL's OpenGL renderer, whatever target draws the frame,
// and on the CPU target the whole frame in a 1920 x 1080 and a 3840 x 2160 window against the
// same at 1136 x 640.
// Option: --renderer auto|cpu|gl|software (the frame's target; auto as the game chooses).
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/actions/ActionManager.h"
#include "engine/backend/SdlBackend.h"
#include "engine/backend/SdlCanvas.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/render/CpuCompositor.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "field/AnimalItem.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GameTopLayer.h"
#include "hud/SkillButton.h"
#include "progression/GameData.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/HeadlessHunt.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <vector>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace engine;
using testsupport::EngineHarness;

namespace {

constexpr int BIRDS = 45;
constexpr int NETS = 30;
constexpr int SHOTS = 10;
constexpr int BEAMS = 2;
constexpr int AFFECTED_BIRDS = 10;
constexpr int COINS = 20;

std::map<std::string, std::pair<double, const char*>> figures;
SdlBackendOptions::Renderer frameRenderer = SdlBackendOptions::Renderer::Auto;

// The hunt set up once for every benchmark of this program, on the real headless target.
struct Hunt : testsupport::HeadlessHunt {
    SdlBackend* floor = nullptr;  // SDL's OpenGL renderer: the frame's own target or one beside it
    GameMainLayer* field = nullptr;
    uint64_t step = 0;

    Hunt() : HeadlessHunt("bench_hunt", frameRenderer, [] { GameData::shareData()->gold = 4567890u; }) {
        if (backend && backend->getRendererName() == "opengl") {
            floor = backend.get();
        } else {
            SdlBackendOptions gl;
            gl.target = SdlBackendOptions::Target::Headless;
            gl.renderer = SdlBackendOptions::Renderer::OpenGL;
            std::string error;
            std::unique_ptr<SdlBackend> floorBackend = SdlBackend::create(gl, &error);
            if (!floorBackend || floorBackend->getRendererName() != "opengl") {
                std::fprintf(stderr, "bench_hunt: no OpenGL target for the floor\n");
            }
            floor = floorBackend.get();
            otherTargets.push_back(std::move(floorBackend));
            RenderDevice::setCurrent(backend.get());
        }
        field = scene->getMainLayer();
        EngineHarness::stepFrames(2);
        topUp();
        // Let the first nets open and the coins start their flight before measuring.
        for (int i = 0; i < 60; ++i) {
            EngineHarness::stepFrames(1);
            topUp();
        }
        useProps();
    }

    // Through the real touch path: the column out, a double reward and a net storm cooling
    // down, and an ice ball held over the field with its range circle turning.
    void useProps() {
        GameTopLayer* top = scene->getTopLayer();
        if (!top) return;
        top->propCallback(nullptr);
        for (int i = 0; i < 60; ++i) {
            EngineHarness::stepFrames(1);
            topUp();
        }
        GameData::shareData()->propCount = {100000, 100000, 100000, 100000, 100000};
        GameData::shareData()->dataChanged();
        const Vec2 ice = top->getPropButton(1)->convertToWorldSpace(Vec2::ZERO);
        EngineHarness::touchDown(ice, 2);
        EngineHarness::touchMove(Vec2(500, 320), 2);
        keepPropsCooling();
        EngineHarness::stepFrames(1);
    }

    // A double reward and a fire ball (thrown where it is tapped) are used again as soon as
    // they are ready, so their shades run all the time.
    void keepPropsCooling() {
        GameTopLayer* top = scene->getTopLayer();
        if (!top || !top->isPropsOpen()) return;
        for (int index : {0, 2}) {
            SkillButton* button = top->getPropButton(index);
            if (!button || button->isCoolingDown()) continue;
            const Vec2 at = button->convertToWorldSpace(Vec2::ZERO);
            EngineHarness::tap(at.x, at.y);
        }
    }
    // Brings every kind of object back to its count; objects finish all the time in a hunt.
    void topUp() {
        ++step;
        keepPropsCooling();
        const Size win = Director::getInstance()->getWinSize();
        for (int guard = 0; field->birdCount < BIRDS && guard < 20; ++guard) field->birthAnimal();
        int affected = 0;
        for (AnimalItem* bird : field->birds)
            if (bird->isBurning || bird->isFrozen) ++affected;
        for (AnimalItem* bird : field->birds) {
            if (affected >= AFFECTED_BIRDS) break;
            if (bird->isAnimalDead() || bird->isBurning || bird->isFrozen) continue;
            if (affected % 2)
                bird->iceAttack();
            else
                bird->fireAttack();
            ++affected;
        }
        for (size_t i = field->nets.size(); i < NETS; ++i) {
            const float u = static_cast<float>((step * 37 + i * 101) % 1000) / 1000.0f;
            const float v = static_cast<float>((step * 53 + i * 71) % 1000) / 1000.0f;
            field->addNet(0, static_cast<int>(i % 5), win.width * (0.1f + 0.8f * u), win.height * (0.2f + 0.6f * v),
                          0.0f);
        }
        for (size_t i = field->bullets.size(); i < SHOTS; ++i) {
            const float rotation = -50.0f + 10.0f * static_cast<float>((step + i) % 11);
            field->addBullet(0, static_cast<int>(i % 5), win.width * 0.5f, win.height * 0.15f, rotation, 0.0f);
        }
        for (size_t i = field->lights.size(); i < BEAMS; ++i)
            field->addLight(win.width * 0.5f, win.height * 0.12f, i == 0 ? -25.0f : 25.0f);
        int coins = 0;
        for (Node* child : field->getChildren())
            if (dynamic_cast<FlyCoin*>(child)) ++coins;
        for (int i = coins; i < COINS; ++i) {
            const float u = static_cast<float>((step * 29 + static_cast<uint64_t>(i) * 61) % 1000) / 1000.0f;
            field->addFlycoin(10, Vec2(win.width * (0.15f + 0.7f * u), win.height * 0.6f));
        }
    }

    // Waits until the target has finished the frame, so each measurement includes its
    // drawing (the CPU target has finished when it returns).
    static void finishDrawing(SdlBackend* target) {
        if (!target || !target->hasCanvas()) return;
        SDL_Renderer* renderer = target->getCanvas().getRenderer();
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
};

Hunt& hunt() {
    static Hunt* instance = new Hunt();
    return *instance;
}

using Clock = std::chrono::steady_clock;

template <typename Setup, typename Body>
void measure(benchmark::State& state, const char* figure, double scale, const char* unit, Setup setup, Body body) {
    double total = 0;
    for (auto _ : state) {
        setup();
        auto start = Clock::now();
        body();
        total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    figures[figure] = {total / static_cast<double>(std::max<int64_t>(state.iterations(), 1)) * scale, unit};
}

void BM_FieldTick(benchmark::State& state) {
    Hunt& h = hunt();
    measure(
        state, "field_tick_us", 1.0, "us", [&] { h.topUp(); }, [&] { h.field->gameLoop(0.05f); });
    // Keep the autorelease pool from growing between measured ticks.
    AutoreleasePool::getInstance()->clear();
}

void BM_HuntUpdate(benchmark::State& state) {
    Hunt& h = hunt();
    Director* director = Director::getInstance();
    const float dt = static_cast<float>(director->getAnimationInterval());
    measure(
        state, "hunt_update_ms", 1e-3, "ms",
        [&] {
            h.topUp();
            AutoreleasePool::getInstance()->clear();
        },
        [&] {
            // A frame without its drawing: the clock, timers (the field tick among them),
            // actions, particles, and the main-thread work.
            engine::Clock::getInstance()->advanceSeconds(dt);
            director->getScheduler()->update(dt);
            director->getActionManager()->update(dt);
            director->getScheduler()->runFunctionsInMainThread();
        });
}

// A whole frame, then its recorded quads submitted again straight to SDL: measured in turns
// so that both see the same load of the machine.
void BM_HuntFrameAndFloor(benchmark::State& state) {
    Hunt& h = hunt();
    Renderer* renderer = Director::getInstance()->getRenderer();
    double frameTotal = 0, floorTotal = 0;
    std::vector<double> frames, floors;
    for (auto _ : state) {
        h.topUp();
        auto start = Clock::now();
        Director::getInstance()->drawScene();
        Hunt::finishDrawing(h.backend.get());
        auto drawn = Clock::now();
        if (h.floor) {
            h.floor->presentRaw(*renderer);
            Hunt::finishDrawing(h.floor);
        }
        auto floored = Clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
        floors.push_back(std::chrono::duration<double, std::milli>(floored - drawn).count());
        frameTotal += frames.back();
        floorTotal += floors.back();
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    figures["hunt_frame_ms"] = {frameTotal / n, "ms"};
    figures["hunt_floor_ms"] = {floorTotal / n, "ms"};
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    figures["hunt_frame_median_ms"] = {median(frames), "ms"};
    figures["hunt_floor_median_ms"] = {median(floors), "ms"};
    state.counters["frame_ms"] = frameTotal / n;
    state.counters["floor_ms"] = floorTotal / n;
    figures["hunt_frame_over_floor_median"] = {median(floors) > 0 ? median(frames) / median(floors) : 0.0, "x"};
    state.counters["quads"] = static_cast<double>(renderer->getQuads().size());
    state.counters["batches"] = static_cast<double>(renderer->getBatches().size());
    figures["hunt_quads"] = {static_cast<double>(renderer->getQuads().size()), "quads"};
    figures["hunt_batches"] = {static_cast<double>(renderer->getBatches().size()), "batches"};
}

// Whole frames of the CPU target in windows of three sizes, in turns so that all see the same
// load of the machine: the frame is composed at the design size and scaled once.
void BM_HuntWindowSizes(benchmark::State& state) {
    Hunt& h = hunt();
    if (!h.backend || h.backend->getRendererName() != "cpu") {
        state.SkipWithError("the frame's target is not the CPU compositor (--renderer cpu)");
        return;
    }
    const std::pair<int, int> sizes[] = {{1136, 640}, {1920, 1080}, {3840, 2160}};
    std::vector<std::unique_ptr<SdlBackend>> windows;
    for (auto [w, hgt] : sizes) {
        SdlBackendOptions options;
        options.target = SdlBackendOptions::Target::Headless;
        options.renderer = SdlBackendOptions::Renderer::Cpu;
        options.width = w;
        options.height = hgt;
        windows.push_back(SdlBackend::create(options));
    }
    RenderDevice::setCurrent(h.backend.get());
    Director* director = Director::getInstance();
    for (auto& window : windows) {  // each compositor makes its copies of the pictures first
        director->setBackend(window.get());
        director->drawScene();
    }
    double totals[3] = {0, 0, 0}, cpu[3] = {0, 0, 0};
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    for (auto _ : state) {
        for (size_t i = 0; i < windows.size(); ++i) {
            h.topUp();
            director->setBackend(windows[i].get());
            const double cpuStart = cpuMs();
            auto start = Clock::now();
            director->drawScene();
            totals[i] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            cpu[i] += cpuMs() - cpuStart;
        }
    }
    director->setBackend(h.backend.get());
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    figures["hunt_design_frame_ms"] = {totals[0] / n, "ms"};
    figures["hunt_1080p_frame_ms"] = {totals[1] / n, "ms"};
    figures["hunt_4k_frame_ms"] = {totals[2] / n, "ms"};
    // CPU time of every thread: what the frame costs whatever else the machine runs.
    figures["hunt_design_frame_cpu_ms"] = {cpu[0] / n, "ms"};
    figures["hunt_1080p_frame_cpu_ms"] = {cpu[1] / n, "ms"};
    figures["hunt_4k_frame_cpu_ms"] = {cpu[2] / n, "ms"};
    figures["hunt_1080p_over_design"] = {totals[1] / totals[0], "x"};
    figures["hunt_4k_over_design"] = {totals[2] / totals[0], "x"};
}

// The compositor alone on one thread: the recorded frame composed again and again at the design
// size, in thread CPU time (less disturbed by the rest of the machine than the frame's wall time).
void BM_HuntCompose(benchmark::State& state) {
    hunt();
    const Renderer& frame = *Director::getInstance()->getRenderer();
    CpuCompositor compositor(1);
    std::vector<uint8_t> pixels(1136 * 640 * 4);
    auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    compositor.draw(frame, pixels.data(), 1136, 640, 1136 * 4, {0, 0, 0, 255});
    double total = 0;
    for (auto _ : state) {
        const double start = threadMs();
        compositor.draw(frame, pixels.data(), 1136, 640, 1136 * 4, {0, 0, 0, 255});
        total += threadMs() - start;
    }
    figures["hunt_compose_one_thread_ms"] = {total / static_cast<double>(std::max<int64_t>(state.iterations(), 1)),
                                             "ms"};
}

}  // namespace

BENCHMARK(BM_FieldTick)->MinTime(1.0);
BENCHMARK(BM_HuntUpdate)->MinTime(1.0);
// Real time: the frame's drawing runs on the compositor's threads, not on this one.
BENCHMARK(BM_HuntFrameAndFloor)->MinTime(4.0)->UseRealTime();
BENCHMARK(BM_HuntWindowSizes)->MinTime(4.0)->UseRealTime();
BENCHMARK(BM_HuntCompose)->MinTime(2.0);

int main(int argc, char** argv) {
    // Our own option first; Google Benchmark takes the rest.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name == "cpu")
                frameRenderer = SdlBackendOptions::Renderer::Cpu;
            else if (name == "gl")
                frameRenderer = SdlBackendOptions::Renderer::OpenGL;
            else if (name == "software")
                frameRenderer = SdlBackendOptions::Renderer::Software;
            else if (name != "auto") {
                std::fprintf(stderr, "bench_hunt: --renderer takes auto, cpu, gl or software\n");
                return 2;
            }
            continue;
        }
        args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Hunt& h = hunt();
    int affected = 0, coins = 0;
    for (AnimalItem* bird : h.field->birds)
        if (bird->isBurning || bird->isFrozen) ++affected;
    for (Node* child : h.field->getChildren())
        if (dynamic_cast<FlyCoin*>(child)) ++coins;
    int cooling = 0;
    bool aiming = false;
    if (GameTopLayer* top = h.scene->getTopLayer()) {
        for (SkillButton* button : top->getPropButtons()) {
            cooling += button->isCoolingDown() ? 1 : 0;
            aiming = aiming || button->getRangeCircle();
        }
    }
    std::printf(
        "renderer %s (%s); load at the end: %zu birds (%d burning or frozen), %zu nets, %zu shots, %zu beams, "
        "%d coins, %d props cooling, %s\n",
        h.backend ? h.backend->getRendererName().c_str() : "none",
        h.backend ? h.backend->getRendererReason().c_str() : "", h.field->birds.size(), affected, h.field->nets.size(),
        h.field->bullets.size(), h.field->lights.size(), coins, cooling, aiming ? "a ball aimed" : "no ball aimed");
    if (figures.count("hunt_floor_ms") && figures["hunt_floor_ms"].first > 0)
        figures["hunt_frame_over_floor"] = {figures["hunt_frame_ms"].first / figures["hunt_floor_ms"].first, "x"};
    for (const auto& [name, value] : figures)
        std::printf("figure %s %.3f %s\n", name.c_str(), value.first, value.second);
    delete &hunt();
    return 0;
}
