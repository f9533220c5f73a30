#include "fuzz/ConfigDocumentInput.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Every input the fuzz target has kept runs here in the ordinary build, under the sanitizers.
class ConfigCorpusTest : public testsupport::EngineTest {
protected:
    SettingsSandbox sandbox;
};

TEST_F(ConfigCorpusTest, EveryCorpusInputAppliesCleanly) {
    std::filesystem::path corpus = std::filesystem::path(FOWLNET_SOURCE_DIR) / "fuzz" / "corpus" / "config_document";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string input = bytes.str();
        runConfigDocumentInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ++inputs;
    }
    EXPECT_GE(inputs, 8) << "the corpus folder is missing or was emptied";
    // The scratch store holds nothing but what the managers may write.
    EXPECT_FALSE(std::filesystem::exists(sandbox.path() + "qm_ad_imgs"));
}

}  // namespace
