// The autoplay demo end to end, as `./run` starts it with no display: from the first screen,
// through the menu, the tutorial of a fresh record and room selection, into a hunt.
#include "tests/support/GameCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

namespace {

// The game's stdout, or "" when it did not exit with 0.
std::string runGame(const std::string& arguments) {
    const testsupport::GameRun run = testsupport::runGameCommand(arguments, false);
    return run.exitCode == 0 ? run.output : "";
}

// The screens of the summary line in order, without their times: "splash > menu > ...".
std::string scenesOf(const std::string& output) {
    std::smatch line;
    if (!std::regex_search(output, line, std::regex("autoplay: scenes ([^;]*);"))) return "";
    return std::regex_replace(line[1].str(), std::regex(" [0-9.]+s"), "");
}

int birdsCaught(const std::string& output) {
    std::smatch count;
    return std::regex_search(output, count, std::regex("([0-9]+) birds caught")) ? std::stoi(count[1]) : -1;
}

TEST(AutoplayRun, AFreshRecordGoesThroughTheMenuTheTutorialAndRoomSelectionIntoAHunt) {
    TempFolder folder;
    // No configuration server (nothing listens on port 9), whatever else runs on this machine.
    const std::string common = " --headless --mute --autoplay --speed max --data-dir '" + folder.path() +
                               "data' --config-url http://127.0.0.1:9/app/fowlnet/fowlnet.json";
    const std::string first = runGame("--seconds 90" + common);
    ASSERT_FALSE(first.empty()) << "the run failed";
    EXPECT_EQ(scenesOf(first), "splash > menu > loading > tutorial > room > loading > game") << first;
    EXPECT_GT(birdsCaught(first), 0) << first;

    // The tutorial was taken and saved: the next start goes from the menu to room selection.
    const std::string second = runGame("--seconds 8" + common);
    EXPECT_EQ(scenesOf(second), "splash > menu > room > loading > game") << second;
}

}  // namespace
