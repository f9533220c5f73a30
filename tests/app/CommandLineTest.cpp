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

// Runs the game executable built beside the resources, capturing stdout and stderr; in the
// given working folder when there is one.
GameRun runGame(const std::string& arguments, const std::string& workingFolder = "") {
    std::string binary = std::string(FOWLNET_BINARY_DIR) + "/fowlnet";
    std::string command = "'" + binary + "' " + arguments + " 2>&1";
    if (!workingFolder.empty()) command = "cd '" + workingFolder + "' && " + command;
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

TEST(CommandLine, BadOptionsExitWithCode2AndAShortMessage) {
    for (const char* args : {"--bogus", "--speed 3", "--seconds -1", "--window 800", "--scene nowhere", "--seconds",
                             "--seconds nan", "--seconds 1e308", "--seconds inf", "--seconds 1000001",
                             "--seconds 5x", "--data-dir ''", "--resources ''", "--screenshot ''",
                             "--config-url ftp://example.org/x", "--config-url nothing"}) {
        SCOPED_TRACE(args);
        GameRun run = runGame(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(run.output.empty());
        // Short and to the point: no 309-digit range, no page of help.
        EXPECT_LT(run.output.size(), 300u) << run.output;
    }
}

TEST(CommandLine, AScreenshotThatCannotBeSavedFailsTheRun) {
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    GameRun run = runGame("--headless --seconds 0.1 --speed max --mute --data-dir " + std::string(folder) +
                          " --screenshot /nonexistent-folder/shot.png");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("could not save the screenshot"), std::string::npos) << run.output;
}

TEST(CommandLine, RelativeFoldersAreTakenFromTheWorkingFolder) {
    // From the build folder, "Resources" is the generated resource folder and "data" a new one.
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string resources = std::string(FOWLNET_BINARY_DIR) + "/Resources";
    std::filesystem::create_symlink(resources, std::string(folder) + "/Resources");
    GameRun run = runGame("--headless --seconds 1.5 --speed max --mute --scene game --resources Resources "
                          "--data-dir data --screenshot shot.png",
                          folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Every sheet and picture was found: nothing is reported missing.
    EXPECT_EQ(run.output.find("SpriteFrameCache:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("TextureCache:"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/data/UserDefault.xml"));
    EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/shot.png"));
    std::filesystem::remove_all(folder);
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
