// Cost of the settings store: a flush of a ~200-key store (serialise, write, fsync, backup link,
// rename, folder fsync) on the temporary folder's disk and on a memory file system, and a load.
#include "engine/io/UserDefault.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Mean microseconds by figure name. Each benchmark stores its entry by assignment, so when the
// library calls a function again with a larger iteration count, the later run replaces the earlier
// one.
std::map<std::string, double> figures;

std::string makeFolder(const std::filesystem::path& base) {
    // mkdtemp overwrites the six trailing X characters in place, so the pattern has to be a
    // writable string, which then holds the real folder name.
    std::string pattern = (base / "fowlnet-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    // The callers append the file name directly, so the slash has to be here.
    return pattern + "/";
}

// Spreads 200 keys evenly over integer, bool, double and string, 50 of each. The level part groups
// four neighbours: i = 7 gives level_1_item_7, and 7 % 4 = 3 makes it a string.
void fill(engine::UserDefault& store) {
    for (int i = 0; i < 200; ++i) {
        const std::string key = "level_" + std::to_string(i / 4) + "_item_" + std::to_string(i);
        switch (i % 4) {
            case 0: store.setIntegerForKey(key, i * 1237); break;
            case 1: store.setBoolForKey(key, i % 3 == 0); break;
            case 2: store.setDoubleForKey(key, i * 0.37); break;
            default: store.setStringForKey(key, "gold bird net " + std::to_string(i)); break;
        }
    }
}

void flushOn(benchmark::State& state, const std::filesystem::path& base, const char* figure) {
    const std::string folder = makeFolder(base);
    engine::UserDefault store(folder + "UserDefault.xml");
    fill(store);
    // The first flush writes the 200 filled keys before any timing starts, so the loop measures
    // rewriting a file that already exists.
    if (!store.flush()) {
        state.SkipWithError("flush failed");
        return;
    }
    int counter = 0;
    double total = 0;
    for (auto _ : state) {
        // The change is made before the clock is read, so it is left out of the figure. The key is
        // not one of those from fill, so the first pass adds a 201st entry and later passes only
        // change its value.
        store.setIntegerForKey("coins", ++counter);  // a change, so every flush writes
        const auto start = std::chrono::steady_clock::now();
        if (!store.flush()) {
            state.SkipWithError("flush failed");
            break;
        }
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // The lower bound of 1 keeps the division defined when no iteration ran.
    figures[figure] = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    std::filesystem::remove_all(folder);
}

void BM_FlushTempDisk(benchmark::State& state) {
    flushOn(state, std::filesystem::temp_directory_path(), "settings_flush_us");
}

void BM_FlushMemory(benchmark::State& state) { flushOn(state, "/dev/shm", "settings_flush_memory_us"); }

void BM_Load(benchmark::State& state) {
    const std::string folder = makeFolder(std::filesystem::temp_directory_path());
    {
        // The block destroys the writing store before the loop starts, so each load begins from
        // the file alone.
        engine::UserDefault store(folder + "UserDefault.xml");
        fill(store);
        if (!store.flush()) {
            state.SkipWithError("flush failed");
            return;
        }
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new store on every pass makes the figure cover construction plus one lookup. The
        // elapsed time is taken before the store goes out of scope, so its destruction is not
        // counted.
        engine::UserDefault store(folder + "UserDefault.xml");
        benchmark::DoNotOptimize(store.getIntegerForKey("level_0_item_0"));
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    figures["settings_load_us"] = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_FlushTempDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : figures) {
        std::printf("figure %s %.1f us\n", name.c_str(), value);
    }
    return 0;
}
