// Cost of the engine core per frame at hunt-like loads: actions on many nodes, timers on many
// targets, a full touch dispatch through a deep scene, and an empty frame of the director.
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace engine;
using testsupport::EngineHarness;

namespace {

// Four benchmarks follow one path: set the engine up, run an empty scene, add the load, hand a
// single step to measure() and tear the engine down. measure() leaves its mean in this shared map,
// which main prints once the runs are over. Google Benchmark may call a function several times
// while it settles on an iteration count; a later call overwrites the earlier figure, so the last
// one is printed.
std::map<std::string, double> figures;

// Runs `body` once per iteration and records the mean time in microseconds under `figure`.
template <typename Body>
void measure(benchmark::State& state, const char* figure, Body body) {
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // The floor of 1 keeps a run without iterations from dividing by zero. A total of 2500 us over
    // 100 iterations is stored as 25.
    figures[figure] = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_ActionsOn1000Nodes(benchmark::State& state) {
    EngineHarness::setUp();
    Scene* scene = EngineHarness::runEmptyScene();
    // One cycle lasts 0.5 + 0.1 + 0.5 = 1.1 s and moves the node 10 units out and back, so the
    // load stays the same however many frames are run.
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(RepeatForever::create(
            Sequence::create(Spawn::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 30)),
                             DelayTime::create(0.1f), MoveBy::create(0.5f, {-10, 0}))));
    }
    measure(state, "actions_1000_nodes_frame_us", [] { EngineHarness::stepFrames(1); });
    EngineHarness::tearDown();
}

void BM_TimersOn1000Nodes(benchmark::State& state) {
    EngineHarness::setUp();
    Scene* scene = EngineHarness::runEmptyScene();
    // The callbacks hold a reference to this local, so frames may be stepped only while this
    // function is running.
    int fires = 0;
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->schedule([&fires](float) { ++fires; }, 0.05f, "tick");
        n->schedule([&fires](float) { ++fires; }, 1.0f, "second");
    }
    measure(state, "timers_2000_frame_us", [] { EngineHarness::stepFrames(1); });
    // Makes the count an observed result, so the compiler cannot drop the increments.
    benchmark::DoNotOptimize(fires);
    EngineHarness::tearDown();
}

void BM_TouchDispatchDeepScene(benchmark::State& state) {
    EngineHarness::setUp();
    Scene* scene = EngineHarness::runEmptyScene();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int l = 0; l < 20; ++l) {
        Layer* layer = Layer::create();
        scene->addChild(layer, l);
        // Ten nodes in each layer get a listener (i = 0, 10, ... 90), which gives the 200 of the
        // figure's name over 20 layers. The child orders 0 to 6 repeat, so siblings mix equal and
        // different orders.
        for (int i = 0; i < 100; ++i) {
            Node* n = Node::create();
            layer->addChild(n, i % 7);
            if (i % 10 == 0) {
                auto* listener = EventListenerTouchOneByOne::create();
                // Declines the touch, so that it goes on to the next listener instead of stopping
                // at the first.
                listener->onTouchBegan = [](Touch*, Event*) { return false; };
                dispatcher->addEventListenerWithSceneGraphPriority(listener, n);
            }
        }
    }
    measure(state, "touch_tap_2000_nodes_200_listeners_us", [] { EngineHarness::tap(500, 300); });
    EngineHarness::tearDown();
}

// The baseline: the actions and timers figures include this same fixed cost of a frame.
void BM_EmptyFrame(benchmark::State& state) {
    EngineHarness::setUp();
    EngineHarness::runEmptyScene();
    measure(state, "empty_frame_us", [] { EngineHarness::stepFrames(1); });
    EngineHarness::tearDown();
}

}  // namespace

BENCHMARK(BM_ActionsOn1000Nodes);
BENCHMARK(BM_TimersOn1000Nodes);
BENCHMARK(BM_TouchDispatchDeepScene);
BENCHMARK(BM_EmptyFrame);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed in name order; a benchmark left out by a filter has no entry and prints no line.
    for (const auto& [name, value] : figures) std::printf("figure %s %.2f us\n", name.c_str(), value);
    return 0;
}
