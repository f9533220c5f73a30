#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct GameRun {
    int exitCode;
    std::string output;
};

// Runs the game executable built beside the resources, capturing stdout and stderr.
GameRun runGame(const std::string& arguments) {
    std::string binary = std::string(FOWLNET_BINARY_DIR) + "/fowlnet";
    std::string command = "'" + binary + "' " + arguments + " 2>&1";
    GameRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(CommandLine, BadOptionsExitWithCode2AndAMessage) {
    for (const char* args : {"--bogus", "--speed 3", "--seconds -1", "--window 800", "--scene nowhere", "--seconds"}) {
        SCOPED_TRACE(args);
        GameRun run = runGame(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(run.output.empty());
    }
}

TEST(CommandLine, HeadlessTimedRunEndsCleanly) {
    // The run saves the player record: into a folder of the test's own, not the user's.
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    GameRun run = runGame("--headless --seconds 2 --speed max --data-dir " + std::string(folder));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    GameRun help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}
