#include "ccgamelibs/QMTools.h"
#include "engine/io/UserDefault.h"
#include "tests/support/GameCommand.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::GameRun;

// Runs the game executable built beside the resources, capturing stdout and stderr; in the
// given working folder when there is one.
GameRun runGame(const std::string& arguments, const std::string& workingFolder = "") {
    return testsupport::runGameCommand(arguments, true, workingFolder);
}

}  // namespace

TEST(CommandLine, BadOptionsExitWithCode2AndAShortMessage) {
    for (const char* args : {"--bogus", "--speed 3", "--seconds -1", "--window 800", "--window 99999x99999",
                             "--scene nowhere", "--seconds", "--seconds nan", "--seconds 1e308", "--seconds inf",
                             "--seconds 1000001", "--seconds 5x", "--data-dir ''", "--resources ''", "--screenshot ''",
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

// A screenshot or a recording aimed at something that is not a file leaves it alone and fails.
TEST(CommandLine, OutputsAimedAtSpecialFilesAreRefusedAndLeftAlone) {
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = folder;
    ASSERT_EQ(symlink("/dev/null", (base + "/null.png").c_str()), 0);
    ASSERT_EQ(mkfifo((base + "/fifo").c_str(), 0600), 0);
    const struct {
        std::string option;
        std::string target;
        const char* said;
    } cases[] = {
        {"--screenshot", base + "/null.png", "could not save the screenshot"},
        {"--screenshot", base + "/fifo", "could not save the screenshot"},
        {"--record", base + "/null.png", "could not write the recording"},
        {"--record", base + "/fifo", "could not write the recording"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option + " " + c.target);
        GameRun run = runGame("--headless --seconds 0.1 --speed max --mute --data-dir " + base + "/data " + c.option +
                              " " + c.target);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("not a regular file"), std::string::npos) << run.output;
        struct stat info {};
        ASSERT_EQ(lstat(c.target.c_str(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode));
    }
    std::filesystem::remove_all(folder);
}

TEST(CommandLine, RelativeFoldersAreTakenFromTheWorkingFolder) {
    // From the build folder, "Resources" is the generated resource folder and "data" a new one.
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string resources = std::string(FOWLNET_BINARY_DIR) + "/Resources";
    std::filesystem::create_symlink(resources, std::string(folder) + "/Resources");
    GameRun run = runGame(
        "--headless --seconds 1.5 --speed max --mute --scene game --resources Resources "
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

namespace {

// A game process running in the background, its output going to a file.
struct BackgroundGame {
    pid_t pid = -1;
    std::string outputFile;
};

BackgroundGame startGame(const std::vector<std::string>& arguments, const std::string& outputFile) {
    std::vector<std::string> words = {std::string(FOWLNET_BINARY_DIR) + "/fowlnet"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    BackgroundGame game;
    game.outputFile = outputFile;
    if (posix_spawn(&game.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) game.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return game;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits (without a time limit of its own: ctest's timeout is the bound) until the file holds the text.
void waitForText(const std::string& path, const std::string& text) {
    while (readText(path).find(text) == std::string::npos) usleep(20000);
}

}  // namespace

TEST(CommandLine, AHangUpSavesLikeATerminationAndASecondCopyIsTurnedAway) {
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string data = std::string(folder) + "/data";
    const std::string output = std::string(folder) + "/output.txt";
    // Runs until told to stop, saying when the hunt has begun.
    BackgroundGame game = startGame(
        {"--headless", "--speed", "max", "--mute", "--autoplay", "--scene", "game", "--data-dir", data}, output);
    ASSERT_GT(game.pid, 0);
    waitForText(data + "/fowlnet.lock", "\n");

    GameRun second = runGame("--headless --seconds 0.1 --speed max --mute --data-dir " + data);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("already running with the data folder " + data), std::string::npos) << second.output;

    usleep(500000);  // some play, so that the record has moved since the start
    ASSERT_EQ(kill(game.pid, SIGHUP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(game.pid, &status, 0), game.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The gold the run ended with is the gold on disk.
    const std::string said = readText(output);
    const size_t arrow = said.find(" -> ");
    ASSERT_NE(arrow, std::string::npos) << said;
    const unsigned finalGold = static_cast<unsigned>(std::stoul(said.substr(arrow + 4)));
    engine::UserDefault store(data + "/UserDefault.xml");
    const std::string text = QMTools::qmDecodeData(store.getStringForKey("dataghrou3op6dafodfnjmoney"));
    EXPECT_EQ(static_cast<unsigned>(std::stoll(text)), finalGold) << said;

    // The lock went with the process: the folder can be used again.
    GameRun after = runGame("--headless --seconds 0.1 --speed max --mute --data-dir " + data);
    EXPECT_EQ(after.exitCode, 0) << after.output;

    // Something else in the lock file's place would turn the lock off: the game will not start.
    std::filesystem::remove(data + "/fowlnet.lock");
    std::filesystem::create_directory(data + "/fowlnet.lock");
    GameRun blocked = runGame("--headless --seconds 0.1 --speed max --mute --data-dir " + data);
    EXPECT_EQ(blocked.exitCode, 1) << blocked.output;
    EXPECT_NE(blocked.output.find("fowlnet.lock is a folder"), std::string::npos) << blocked.output;
    std::filesystem::remove_all(folder);
}

// --autosave reaches the record's timer: in ten seconds of play with 0.5 s, the record file is
// replaced about twenty times (each save renames a new file into place), far more often than
// start-up saves, level-ups or the exit could. Counted in game time, so a busy machine cannot
// change the count.
TEST(CommandLine, AutosaveHalfASecondPutsPlayOnDiskTwiceASecond) {
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string data = std::string(folder) + "/data";
    std::filesystem::create_directories(data);
    const auto savesDuring = [&data](const std::string& autosave) {
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, data.c_str(), IN_MOVED_TO) < 0) return -1;
        const GameRun run = runGame(
            "--headless --speed max --mute --autoplay --scene game --seconds 10 "
            "--renderer software --config-url http://127.0.0.1:9/ --data-dir " +
            data + autosave);
        int saves = 0;
        alignas(inotify_event) char buffer[65536];
        ssize_t got = 0;
        while ((got = read(watch, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && std::string(event->name) == "UserDefault.xml") ++saves;
                p += sizeof(inotify_event) + event->len;
            }
        }
        close(watch);
        return run.exitCode == 0 ? saves : -1;
    };
    const int often = savesDuring(" --autosave 0.5");
    const int byDefault = savesDuring("");
    EXPECT_GE(often, 18) << often << " saves with --autosave 0.5, " << byDefault << " without";
    EXPECT_LE(often, 25) << often << " saves with --autosave 0.5, " << byDefault << " without";
    EXPECT_LT(byDefault, 8) << often << " saves with --autosave 0.5, " << byDefault << " without";
    std::filesystem::remove_all(folder);
}

namespace {

// The "state: ..." line a seeded run ends with.
std::string stateLine(const std::string& output) {
    const size_t at = output.rfind("state: ");
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

// What a run says of its play (the summary and state lines), without log lines whose wording
// may carry timings.
std::string playLines(const std::string& output) {
    std::string kept;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.rfind("autoplay: ", 0) == 0 || line.rfind("state: ", 0) == 0) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

// A run in a fresh data folder of its own, so that every run starts from the same record, and
// with no configuration document.
GameRun freshRun(const std::string& arguments) {
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    if (!mkdtemp(folder)) return {-1, "mkdtemp failed"};
    // No configuration server: what a server sends changes the game, and other tests run one.
    GameRun run = runGame(arguments + " --config-url http://127.0.0.1:9/ --data-dir " + std::string(folder) + "/data");
    std::filesystem::remove_all(folder);
    return run;
}

// Ten seconds of hunt.
const std::string HUNT = "--headless --speed max --mute --scene game --seconds 10 ";

}  // namespace

TEST(CommandLine, SeededRunsAndReplaysEndInTheSameStateInSeparateProcesses) {
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string recording = std::string(folder) + "/run.input";

    GameRun recorded = freshRun(HUNT + "--autoplay --seed 7 --record " + recording);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string state = stateLine(recorded.output);
    ASSERT_FALSE(state.empty()) << recorded.output;
    // The bot played: birds were caught and shots fired, so the hash covers a real hunt.
    EXPECT_EQ(state.find("catches 0,"), std::string::npos) << state;

    GameRun again = freshRun(HUNT + "--autoplay --seed 7");
    EXPECT_EQ(stateLine(again.output), state);
    GameRun replayed = freshRun("--headless --speed max --mute --seconds 10 --replay " + recording);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(stateLine(replayed.output), state);
    EXPECT_EQ(replayed.output.find("still to come"), std::string::npos) << replayed.output;
    // Another seed is another hunt.
    GameRun other = freshRun(HUNT + "--autoplay --seed 8");
    EXPECT_NE(stateLine(other.output), state);
    EXPECT_FALSE(stateLine(other.output).empty());
    std::filesystem::remove_all(folder);
}

// A timed run without a seed starts its clock at a fixed instant: two runs play alike.
TEST(CommandLine, TimedRunsWithoutASeedPlayAlike) {
    GameRun first = freshRun(HUNT + "--autoplay");
    GameRun second = freshRun(HUNT + "--autoplay");
    EXPECT_NE(first.output.find("autoplay: "), std::string::npos) << first.output;
    EXPECT_EQ(playLines(first.output), playLines(second.output));
}

// The seed reaches the hunt's own draws: with no input at all, two seeds give two hunts and
// one seed the same hunt.
TEST(CommandLine, TheSeedAloneDecidesAHuntWithNoInput) {
    const std::string hunt = "--headless --speed max --mute --renderer software --scene game --seconds 6 --seed ";
    GameRun first = freshRun(hunt + "3");
    GameRun again = freshRun(hunt + "3");
    GameRun other = freshRun(hunt + "4");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string state = stateLine(first.output);
    ASSERT_FALSE(state.empty()) << first.output;
    EXPECT_EQ(state.find("live birds 0)"), std::string::npos) << "birds were in the sky: " << state;
    EXPECT_EQ(stateLine(again.output), state);
    EXPECT_NE(stateLine(other.output), state);
    EXPECT_FALSE(stateLine(other.output).empty()) << other.output;
}

// Records no build of the game writes still reach the hunt, held to their ranges: the loading
// screen ends with the starting weapon disowned, and a huge level or gold is no overflow.
TEST(CommandLine, HostileRecordsStillReachTheHunt) {
    const struct {
        const char* what;
        const char* key;
        const char* value;
        const char* shown;
    } cases[] = {
        {"the starting weapon disowned", "daeiarjoowedhakfstate_0", "0", "level 1,"},
        {"a 32-bit level", "datsadgj345vel", "2147483647", "level 99,"},
        {"gold beyond 64 bits", "dataghrou3op6dafodfnjmoney", "99999999999999999999", "gold 4294967295,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char folder[] = "/tmp/fowlnet-cli-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        const std::string data = std::string(folder) + "/data";
        const std::string common =
            " --headless --speed max --mute --renderer software --config-url http://127.0.0.1:9/ --data-dir " + data;
        ASSERT_EQ(runGame("--seconds 0.1" + common).exitCode, 0);
        {
            engine::UserDefault store(data + "/UserDefault.xml");
            store.setStringForKey(c.key, QMTools::qmEncodeData(c.value, static_cast<int>(std::strlen(c.value))));
            ASSERT_TRUE(store.flush());
        }
        GameRun run = runGame("--scene game --seconds 3 --seed 1" + common);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string state = stateLine(run.output);
        EXPECT_NE(state.find("scene game"), std::string::npos) << run.output;
        EXPECT_NE(state.find(c.shown), std::string::npos) << state;
        EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
        std::filesystem::remove_all(folder);
    }
}

// The whole game started once on a damaged main file with a good backup beside it: it plays on
// from the backup, and after its saves the good copy is still on disk.
TEST(CommandLine, ADamagedRecordWithAGoodBackupPlaysOnFromTheBackup) {
    const struct {
        const char* what;
        std::function<void(engine::UserDefault&)> damage;
    } cases[] = {
        {"gold that does not decode",
         [](engine::UserDefault& s) { s.setStringForKey("dataghrou3op6dafodfnjmoney", "abc!"); }},
        {"no format marker", [](engine::UserDefault& s) { s.deleteValueForKey("isSaveFileXml_netfowl1.0.1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char folder[] = "/tmp/fowlnet-cli-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        const std::string data = std::string(folder) + "/data";
        const std::string file = data + "/UserDefault.xml";
        const std::string common =
            " --headless --speed max --mute --renderer software --config-url http://127.0.0.1:9/ --data-dir " + data;
        ASSERT_EQ(runGame("--seconds 0.1" + common).exitCode, 0);
        {
            engine::UserDefault store(file);
            store.setStringForKey("dataghrou3op6dafodfnjmoney", QMTools::qmEncodeData("4000", 4));
            ASSERT_TRUE(store.flush());
        }
        std::filesystem::copy_file(file, file + ".bak", std::filesystem::copy_options::overwrite_existing);
        {
            engine::UserDefault store(file);
            c.damage(store);
            // Written in place, as a stray edit would, so the good copy stays the backup.
            std::filesystem::remove(file + ".bak.keep");
            std::filesystem::copy_file(file + ".bak", file + ".bak.keep");
            ASSERT_TRUE(store.flush());
            std::filesystem::rename(file + ".bak.keep", file + ".bak");
        }
        // Straight to the hunt with no input: no daily reward, no shot, so the gold stays as loaded.
        GameRun run = runGame("--scene game --seconds 1 --seed 1" + common);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(stateLine(run.output).find("gold 4000,"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("loaded the backup copy"), std::string::npos) << run.output;
        // Saved at the exit: the main file and the backup both hold the good gold.
        for (const std::string& copy : {file, file + ".bak"}) {
            engine::UserDefault saved(copy);
            EXPECT_EQ(QMTools::qmDecodeData(saved.getStringForKey("dataghrou3op6dafodfnjmoney")), "4000") << copy;
            EXPECT_TRUE(saved.getBoolForKey("isSaveFileXml_netfowl1.0.1", false)) << copy;
        }
        EXPECT_TRUE(std::filesystem::exists(file + ".bad-1"));
        std::filesystem::remove_all(folder);
    }
}

TEST(CommandLine, BadReplaysAreRefusedWithTheirReason) {
    char folder[] = "/tmp/fowlnet-cli-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/bad.input";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not a fowlnet input recording"},
        {"fowlnet-input 1\nseed x\n", "expected \"seed N\""},
        {"fowlnet-input 1\nseed 1\nscene game\nwindow 1136x640\n5 0 9 0 1 1 0\n", "unknown kind"},
        {"fowlnet-input 1\nseed 1\nscene game\nwindow 1136x640\n5 0 0 0 nan 1 0\n", "bad position"},
        {"fowlnet-input 1\nseed 1\nscene game\nwindow 1136x640\n5 0 0 0 1 1 0\n4 0 0 0 1 1 0\n", "out of order"},
        {"fowlnet-input 1\nseed 99999999999\n", "expected \"seed N\""},
        {"fowlnet-input 1\nseed 1\nscene game\nwindow 100000x100000\n", "to 8192"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        GameRun run = freshRun("--headless --seconds 0.1 --mute --replay " + file);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    }
    GameRun special = freshRun("--headless --seconds 0.1 --mute --replay /dev/zero");
    EXPECT_EQ(special.exitCode, 2);
    EXPECT_NE(special.output.find("not a regular file"), std::string::npos) << special.output;
    GameRun both = freshRun("--headless --seconds 0.1 --mute --autoplay --replay " + file);
    EXPECT_EQ(both.exitCode, 2);
    std::filesystem::remove_all(folder);
}
