/*
 * Runs the real game executable with --check-config and tells three outcomes apart by exit code: 0
 * for a clean document, 1 for one with an ignored value, 2 for a missing file.
 */
#include "tests/support/GameCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using CheckRun = testsupport::GameRun;

// Passing true captures stderr along with stdout, so messages on either can be matched.
CheckRun fowlnet(const std::string& arguments) { return testsupport::runGameCommand(arguments, true); }

TEST(CheckConfigCommand, ExitsZeroOnlyForACleanDocument) {
    // Reads the example in the source tree, so an edit there can fail this test.
    CheckRun clean =
        fowlnet("--check-config '" + std::string(FOWLNET_SOURCE_DIR) + "/examples/config/app/fowlnet/fowlnet.json'");
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_NE(clean.output.find("clean: the game takes all"), std::string::npos) << clean.output;

    TempFolder folder;
    folder.write("bad.json", R"({"comment_setting": {"comment_reward": "lots"}})");
    CheckRun bad = fowlnet("--check-config '" + folder.file("bad.json") + "' --lang en");
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("ignore  comment_setting.comment_reward"), std::string::npos) << bad.output;

    CheckRun missing = fowlnet("--check-config '" + folder.file("none.json") + "'");
    EXPECT_EQ(missing.exitCode, 2) << "a file that is not there is a bad option";
    // Checked after both runs on this folder, so it covers the bad document and the missing one.
    EXPECT_EQ(folder.list(), std::vector<std::string>{"bad.json"}) << "a check writes nothing";
}

}  // namespace
