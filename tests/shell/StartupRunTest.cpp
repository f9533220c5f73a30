// The game executable end to end: the start-up, the splash, the switch to the menu and the
// developer starts, as a player or a script runs them.
#include "engine/render/Image.h"
#include "tests/support/GameCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

int runGame(const std::string& arguments) {
    std::string command = "'" + std::string(FOWLNET_BINARY_DIR) + "/fowlnet' " + arguments + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool isWhite(const uint8_t* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }

TEST(StartupRun, TheSplashShowsItsAdviceForOneSecondThenTheMenuTakesOver) {
    TempFolder folder;
    const std::string common = " --headless --mute --data-dir '" + folder.path() + "data'";
    ASSERT_EQ(runGame("--seconds 0.9 --screenshot '" + folder.file("splash.png") + "'" + common), 0);
    ASSERT_EQ(runGame("--seconds 3 --screenshot '" + folder.file("menu.png") + "'" + common), 0);

    engine::Image splash, menu;
    ASSERT_TRUE(splash.loadFile(folder.file("splash.png")));
    ASSERT_TRUE(menu.loadFile(folder.file("menu.png")));
    ASSERT_EQ(splash.width, 1136);
    ASSERT_EQ(splash.height, 640);
    // A white page with the brown writing in its middle band.
    EXPECT_TRUE(isWhite(splash.at(20, 20)));
    EXPECT_TRUE(isWhite(splash.at(1110, 620)));
    int ink = 0;
    for (int y = 150; y < 500; ++y) {
        for (int x = 300; x < 840; ++x) {
            const uint8_t* p = splash.at(x, y);
            if (p[0] < 150 && p[0] > p[2]) ++ink;
        }
    }
    EXPECT_GT(ink, 2000) << "the title and the four lines are drawn";
    EXPECT_FALSE(isWhite(menu.at(20, 20))) << "the menu has replaced the white page";
}

// Runs the game and returns what it printed on standard output (the exit code goes to code).
std::string gameOutput(const std::string& arguments, int& code) {
    testsupport::GameRun run = testsupport::runGameCommand(arguments, false);
    code = run.exitCode;
    return std::move(run.output);
}

TEST(StartupRun, EveryDeveloperStartRunsItsScene) {
    TempFolder folder;
    // A seeded run names the screen it ended on.
    for (const char* scene : {"menu", "room", "game", "tutorial"}) {
        SCOPED_TRACE(scene);
        int code = -1;
        const std::string output =
            gameOutput(std::string("--headless --mute --seconds 1.5 --speed max --seed 1 --scene ") + scene +
                           " --data-dir '" + folder.path() + "'",
                       code);
        EXPECT_EQ(code, 0);
        EXPECT_NE(output.find(std::string("(scene ") + scene + ","), std::string::npos) << output;
    }
    int code = -1;
    const std::string plain =
        gameOutput("--headless --mute --seconds 0.5 --speed max --seed 1 --data-dir '" + folder.path() + "'", code);
    EXPECT_NE(plain.find("(scene splash,"), std::string::npos) << plain;
}

}  // namespace
