// One busy frame at 1136 x 640: 3000 rotating, tinted sprites from one sheet plus 2000 additive
// particles, drawn through the engine (update, visit, batching, submission, rasterising), and
// the same frame's recorded quads submitted straight to SDL (the floor). Also the same frame on
// the other submission path and on the software renderer, which decide the path per renderer.
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/app/Director.h"
#include "engine/backend/SdlBackend.h"
#include "engine/backend/SdlCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace engine;
using testsupport::EngineHarness;

namespace {

// Every benchmark opens its own backend and scene, measures, and closes both again, so renderers
// and submission paths do not share state. The engine benchmarks time a drawn frame; the raw one
// copies a recorded frame and submits only that. Results meet in this map, keyed by figure name,
// and main prints them at the end with the ratio of engine frame to floor. A benchmark whose
// target cannot be opened is skipped and adds no figure.
std::map<std::string, double> figures;

// Stores the mean milliseconds per round. A later call with the same figure name replaces the
// value, so the library's last and longest run is the one kept.
template <typename Body>
void measure(benchmark::State& state, const std::string& figure, Body body) {
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    figures[figure] = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// A 512 x 512 sheet of 64 round 64 x 64 frames with soft edges, and a 32 x 32 star.
void makePictures() {
    Image sheet(512, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            // Cells count row by row, eight to a row: pixel (130, 70) lies in column 2 of row 1,
            // which is cell 10.
            int cell = (y / 64) * 8 + x / 64;
            // The centre 31.5 falls between pixels 31 and 32, so the disc is symmetrical in its 64
            // pixel cell.
            float dx = static_cast<float>(x % 64) - 31.5f, dy = static_cast<float>(y % 64) - 31.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = sheet.at(x, y);
            // The cell number tints each frame differently and stays within a byte: cell 63 gives
            // red 206 and green 137.
            p[0] = static_cast<uint8_t>(80 + cell * 2);
            p[1] = static_cast<uint8_t>(200 - cell);
            p[2] = static_cast<uint8_t>(120 + (x % 64));
            // Opaque inside radius 28, then a ramp to nothing at 32: distance 30 gives (32 - 30) *
            // 63 = 126, and the steepest value, at 28, is 252, so the cast cannot overflow.
            p[3] = d < 28 ? 255 : d < 32 ? static_cast<uint8_t>((32 - d) * 63) : 0;
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(std::move(sheet), "bench_sheet");
    for (int i = 0; i < 64; ++i) {
        // The integer division picks the row, matching the cell order painted above: frame 10
        // starts at (128, 64).
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect((i % 8) * 64.0f, (i / 8) * 64.0f, 64, 64));
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, "bench_" + std::to_string(i) + ".png");
    }
    Image star(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(x - 15.5f, y - 15.5f);
            uint8_t* p = star.at(x, y);
            p[0] = p[1] = p[2] = 255;
            // Alpha falls linearly from the centre: distance 8 gives 127, and the corners beyond
            // 16 stay clear.
            p[3] = d < 16 ? static_cast<uint8_t>(255 * (1 - d / 16)) : 0;
        }
    }
    TextureCache::getInstance()->addImage(std::move(star), "bench_star");
}

Scene* buildScene() {
    // Must come first: the sprites below look up their frames by name and the emitters their
    // texture by key.
    makePictures();
    // The fixed seed gives the same build the same scene in each benchmark, so their figures can
    // be compared.
    std::mt19937 random(1234);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    Scene* scene = Scene::create();
    for (int i = 0; i < 3000; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("bench_" + std::to_string(i % 64) + ".png");
        s->setPosition(uniform(0, 1136), uniform(0, 640));
        s->setRotation(uniform(0, 360));
        s->setScale(uniform(0.4f, 0.9f));
        s->setColor({static_cast<uint8_t>(uniform(128, 255)), static_cast<uint8_t>(uniform(128, 255)),
                     static_cast<uint8_t>(uniform(128, 255))});
        s->runAction(RepeatForever::create(RotateBy::create(1.0f, uniform(-90, 90))));
        scene->addChild(s);
    }
    for (int i = 0; i < 4; ++i) {
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(500);
        p->setDuration(ParticleSystemQuad::DURATION_INFINITY);
        p->setLife(100.0f);  // every particle lives through the run: the count stays at 2000
        // At this rate 500 particles take 5 ms of emission, so the emitters fill during the few
        // frames stepped before measuring.
        p->setEmissionRate(100000);
        p->setAngle(90);
        p->setAngleVar(360);
        p->setSpeed(5);
        p->setSpeedVar(3);
        p->setPosVar({300, 200});
        p->setStartSize(24);
        p->setStartSizeVar(10);
        p->setStartColor({0.9f, 0.4f, 0.1f, 1});
        p->setStartColorVar({0.1f, 0.1f, 0.1f, 0});
        p->setEndColor({0.9f, 0.9f, 0.9f, 0.5f});
        p->setBlendAdditive(true);
        p->setTexture(TextureCache::getInstance()->getTextureForKey("bench_star"));
        // Puts one emitter at the centre of each quarter of the 1136 x 640 screen: i = 3 gives
        // (852, 480).
        p->setPosition(284.0f + 568.0f * static_cast<float>(i % 2), 160.0f + 320.0f * static_cast<float>(i / 2));
        scene->addChild(p, 1);
    }
    return scene;
}

// Owns the backend, while the Director only gets a raw pointer to it; ok stays false until the
// scene has been stepped.
struct Setup {
    std::unique_ptr<SdlBackend> backend;
    bool ok = false;
};

// The harness is set up before the backend is tried, so a caller must pass the result to close
// even when ok is false. The path is chosen before the first frame is drawn.
Setup open(bool software, SdlCanvas::Path path) {
    Setup s;
    EngineHarness::setUp();
    SdlBackendOptions options;
    options.target = SdlBackendOptions::Target::Headless;
    options.renderer = software ? SdlBackendOptions::Renderer::Software : SdlBackendOptions::Renderer::OpenGL;
    std::string error;
    s.backend = SdlBackend::create(options, &error);
    // A backend that came up with another renderer is refused too, or its times would be reported
    // as OpenGL's.
    if (!s.backend || (!software && s.backend->getRendererName() != "opengl")) {
        std::fprintf(stderr, "bench_render: no %s target (%s)\n", software ? "software" : "OpenGL", error.c_str());
        return s;
    }
    s.backend->getCanvas().setPath(path);
    Director::getInstance()->setBackend(s.backend.get());
    Director::getInstance()->runWithScene(buildScene());
    EngineHarness::stepFrames(3);  // particles fill up, textures are uploaded
    s.ok = true;
    return s;
}

// The engine is torn down while the backend still exists, since the Director was given a bare
// pointer to it. After a failed open the pointer may be empty, and resetting it then does nothing.
void close(Setup& s) {
    EngineHarness::tearDown();
    s.backend.reset();
}

// The raw submission also ends with finishDrawing, so that cost is in both the frame and the floor
// and their ratio compares like with like.
void frameThroughEngine(SdlBackend& backend) {
    Director::getInstance()->drawScene();
    backend.finishDrawing();
}

void BM_EngineFrame(benchmark::State& state) {
    Setup s = open(false, SdlCanvas::Path::Geometry);
    if (!s.ok) {
        state.SkipWithError("no OpenGL");
        close(s);
        return;
    }
    // A reference, read before measuring: the counts describe the last frame stepped by open.
    const Renderer& recorded = *Director::getInstance()->getRenderer();
    figures["render_quads"] = static_cast<double>(recorded.getQuads().size());
    figures["render_batches"] = static_cast<double>(recorded.getBatches().size());
    measure(state, "render_frame_ms", [&] { frameThroughEngine(*s.backend); });
    close(s);
}

void BM_RawSubmission(benchmark::State& state) {
    Setup s = open(false, SdlCanvas::Path::Geometry);
    if (!s.ok) {
        state.SkipWithError("no OpenGL");
        close(s);
        return;
    }
    // Copied once outside the timing, so each round submits the same quads without updating or
    // visiting the scene.
    Renderer recorded = *Director::getInstance()->getRenderer();  // this frame's quads, as recorded
    measure(state, "render_floor_ms", [&] {
        s.backend->presentRaw(recorded);
        s.backend->finishDrawing();
    });
    close(s);
}

// The captured arguments of the three registrations below select renderer, path and figure name.
void BM_Path(benchmark::State& state, bool software, SdlCanvas::Path path, const char* figure) {
    Setup s = open(software, path);
    if (!s.ok) {
        state.SkipWithError("target missing");
        close(s);
        return;
    }
    measure(state, figure, [&] { frameThroughEngine(*s.backend); });
    close(s);
}

}  // namespace

// Wall time decides how long the benchmark runs, so time spent waiting outside this thread's CPU
// time counts as well.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawSubmission)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK_CAPTURE(BM_Path, opengl_copies, false, SdlCanvas::Path::Copies, "opengl_copies_frame_ms")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Path, software_geometry, true, SdlCanvas::Path::Geometry, "software_geometry_frame_ms")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Path, software_copies, true, SdlCanvas::Path::Copies, "software_copies_frame_ms")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : figures) {
        // The name's ending selects the unit: render_frame_ms prints as ms, render_quads as count.
        const char* unit = name.ends_with("_ms") ? "ms" : "count";
        std::printf("figure %s %.3f %s\n", name.c_str(), value, unit);
    }
    // A benchmark filter or a skipped target can leave either figure out, so both are looked up
    // with count, which, unlike the index operator, inserts nothing. A 3 ms frame over a 2 ms
    // floor prints 1.500.
    if (figures.count("render_frame_ms") && figures.count("render_floor_ms") && figures["render_floor_ms"] > 0) {
        std::printf("figure render_overhead %.3f ratio\n", figures["render_frame_ms"] / figures["render_floor_ms"]);
    }
    return 0;
}
