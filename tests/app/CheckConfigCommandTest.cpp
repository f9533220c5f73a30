/*
 * Runs the built game with --check-config as a separate process and checks its exit code and
 * messages. The cases cover the shipped example (0), a document with an unusable value (1) and a
 * missing file (2).
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct CheckRun {
    // Stays -1 when the process could not be started or did not exit normally, so it matches no
    // expected code.
    int exitCode = -1;
    std::string output;
};

CheckRun fowlnet(const std::string& arguments) {
    // Joins stderr to stdout, so messages are found whichever stream carries them.
    std::string command = "'" + std::string(FOWLNET_BINARY_DIR) + "/fowlnet' " + arguments + " 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CheckConfigCommand, ExitsZeroOnlyForACleanDocument) {
    CheckRun clean = fowlnet("--check-config '" + std::string(FOWLNET_SOURCE_DIR) + "/examples/config/app/fowlnet/fowlnet.json'");
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_NE(clean.output.find("clean: the game takes all"), std::string::npos) << clean.output;

    TempFolder folder;
    // A word stands where the reward is expected, so the report must name that key as ignored.
    folder.write("bad.json", R"({"comment_setting": {"comment_reward": "lots"}})");
    CheckRun bad = fowlnet("--check-config '" + folder.file("bad.json") + "' --lang en");
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("ignore  comment_setting.comment_reward"), std::string::npos) << bad.output;

    CheckRun missing = fowlnet("--check-config '" + folder.file("none.json") + "'");
    EXPECT_EQ(missing.exitCode, 2) << "a file that is not there is a bad option";
    // Listed after both checks in this folder, so a file left by either would show up.
    EXPECT_EQ(folder.list(), std::vector<std::string>{"bad.json"}) << "a check writes nothing";
}

}  // namespace
