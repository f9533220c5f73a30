// Cost of the player record: a change notification (achievement check, highest gold, six
// listeners: it runs for every landed coin), a full save with its flush, a load, and the
// game's millisecond clock read by the field and every bird each tick.
#include "ccgamelibs/QMDataChangeListener.h"
#include "ccgamelibs/QMTools.h"
#include "engine/io/UserDefault.h"
#include "progression/GameData.h"
#include "tests/support/SettingsSandbox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each benchmark passes its body to timed, which files the mean cost and its unit in this map;
// main prints the map once the library has finished its own report. The library may call a
// benchmark several times with growing iteration counts, and each call overwrites the figure, so
// the last one is printed. The record benchmarks declare their sandbox before the record, so it
// outlives it.
std::map<std::string, std::pair<double, const char*>> figures;

class Counter final : public QMDataChangeListener {
public:
    void datachangeHandler() override { benchmark::DoNotOptimize(++calls); }
    long calls = 0;
};

// The body is timed call by call in nanoseconds and scale converts the mean: 2,500,000 ns over
// 1000 rounds is 2500 ns, which a scale of 1000 turns into 2.5 us.
template <typename Body>
void timed(benchmark::State& state, const char* figure, const char* unit, double scale, Body body) {
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    figures[figure] = {total / static_cast<double>(std::max<int64_t>(state.iterations(), 1)) / scale, unit};
}

void BM_Notify(benchmark::State& state) {
    SettingsSandbox sandbox;
    GameData record;
    // Sized once and never grown, so the addresses given to the record stay valid.
    std::vector<Counter> listeners(6);
    for (Counter& l : listeners) record.addAListener(&l);
    timed(state, "record_notify_ns", "ns", 1.0, [&] { record.addMoney(1); });
    // The vector is destroyed before the record, so the pointers are taken out first.
    for (Counter& l : listeners) record.removeAListener(&l);
}

void BM_Save(benchmark::State& state) {
    SettingsSandbox sandbox;
    GameData record;
    record.getNecessaryData();
    timed(state, "record_save_us", "us", 1000.0, [&] {
        // Gold changes every round, so no save repeats the previous value.
        record.gold += 1u;
        record.saveNecessaryData();
    });
}

void BM_Load(benchmark::State& state) {
    SettingsSandbox sandbox;
    GameData().getNecessaryData();
    timed(state, "record_load_us", "us", 1000.0, [&] {
        // The restart runs inside the timed body and counts towards the load figure.
        sandbox.restart();
        GameData record;
        record.getNecessaryData();
        benchmark::DoNotOptimize(record.gold.getValue());
    });
}

void BM_Millisecond(benchmark::State& state) {
    timed(state, "qm_millisecond_ns", "ns", 1.0, [] { benchmark::DoNotOptimize(QMTools::qmGetMillisecond()); });
}

BENCHMARK(BM_Notify);
BENCHMARK(BM_Save);
BENCHMARK(BM_Load);
BENCHMARK(BM_Millisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : figures)
        std::printf("figure %s %.3f %s\n", name.c_str(), value.first, value.second);
    return 0;
}
