// The fuzz targets' corpora, replayed as ordinary tests: every input that once mattered to a
// fuzzer (a seed, a crash that was fixed) keeps being checked by the normal build.
#include "fuzz/FuzzTargets.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

class FuzzCorpusTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpusTest, EveryInputOfTheCorpusHolds) {
    SettingsSandbox sandbox;
    const std::filesystem::path corpus = std::filesystem::path(FOWLNET_SOURCE_DIR) / "fuzz/corpus" / GetParam().name;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A property that fails aborts the process, which fails this test.
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        ++inputs;
    }
    EXPECT_GE(inputs, 5) << "each target keeps a corpus";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest,
                         ::testing::Values(Target{"plist_reader", fuzz::plistReader},
                                           Target{"settings_store", fuzz::settingsStore},
                                           Target{"record_values", fuzz::recordValues},
                                           Target{"config_document", fuzz::configDocument}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
