// SIGKILL at random moments of play and saving, again and again on one data folder: after each
// kill the record on disk must be whole, the next start must load exactly that record (not the
// backup, not a fresh one), and what it holds must never fall back behind an earlier kill's.
// Four chains of kills, each on a folder of its own with seeds of its own, run side by side.
// FOWLNET_KILLS sets the number of kills of a chain (the soak script runs one long chain);
// FOWLNET_GAME another build of the game to kill (the soak script's optimised one reaches
// further per kill).
#include "ccgamelibs/QMTools.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "progression/GameData.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct Snapshot {
    bool present = false;
    bool tutorialPending = true;
    uint32_t gold = 0;
    int32_t caughtTotal = 0;
    int32_t experience = 0;
    int32_t level = 0;
};

// Reads the record the way the game does, from a copy, so that reading can never write to the
// folder under test.
Snapshot readRecord(const std::string& dataFolder, const std::string& scratch) {
    Snapshot shot;
    const fs::path file = fs::path(dataFolder) / "UserDefault.xml";
    if (!fs::exists(file)) return shot;
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy_file(file, fs::path(scratch) / "UserDefault.xml");
    SettingsSandbox::releaseLibrarySingletons();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(scratch + "/");
    GameData* data = GameData::shareData();
    shot.present = true;
    shot.tutorialPending = data->tutorialPending;
    shot.gold = data->gold.getValue();
    shot.caughtTotal = data->caughtTotal;
    shot.experience = data->experience;
    shot.level = data->level;
    SettingsSandbox::releaseLibrarySingletons();
    engine::UserDefault::destroyInstance();
    return shot;
}

// Files the store sets aside when it finds a damaged settings file.
int countSetAside(const std::string& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".bad-") != std::string::npos) ++n;
    return n;
}

// Damages the main file's gold entry after making the backup a copy of it, as a torn sector or a
// stray edit would: the next start must play on from the backup.
void damageMainWithAGoodBackup(const std::string& dataFolder) {
    const fs::path file = fs::path(dataFolder) / "UserDefault.xml";
    fs::copy_file(file, fs::path(dataFolder) / "UserDefault.xml.bak", fs::copy_options::overwrite_existing);
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string entry = "key=\"dataghrou3op6dafodfnjmoney\" value=\"";
    const size_t at = text.find(entry);
    ASSERT_NE(at, std::string::npos);
    const size_t start = at + entry.size();
    text.replace(start, text.find('"', start) - start, "abc!");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// "gold A -> B" in the autoplay summary: the gold the run started with.
long long startGold(const std::string& output) {
    const size_t at = output.find("gold ");
    const size_t arrow = output.find(" -> ", at);
    if (at == std::string::npos || arrow == std::string::npos) return -1;
    return std::atoll(output.substr(at + 5, arrow - at - 5).c_str());
}

}  // namespace

class WholeGameKills : public ::testing::TestWithParam<int> {};

TEST_P(WholeGameKills, RandomKillsNeverLoseTheLastCompletedSave) {
    const int chain = GetParam();
    int kills = 10;
    if (const char* wanted = std::getenv("FOWLNET_KILLS")) kills = std::max(1, std::atoi(wanted));
    SettingsSandbox sandbox;  // the test process's own store, apart from the game's folder
    const std::string root = sandbox.path();
    const std::string data = root + "/data";
    const std::string scratch = root + "/scratch";
    const std::string output = root + "/output.txt";
    fs::create_directories(data);

    std::mt19937 random(20261225u + static_cast<unsigned>(chain));
    std::uniform_int_distribution<int> delayMs(150, 3500);
    Snapshot last;
    int killedWhileRunning = 0, saved = 0, verified = 0, recovered = 0;
    fs::file_time_type lastWrite{};
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        // Saves twice a second of play, so that many kills fall during or between saves.
        std::vector<std::string> args = {"--headless", "--autoplay", "--speed",
                                         "max",        "--mute",     "--autosave",
                                         "0.5",        "--seed",     std::to_string(1000 + 100 * chain + i),
                                         "--data-dir", data};
        // Every other run starts in the hunt; the rest go through the menu (and, at first, the tutorial).
        if (i % 2 == 1) args.insert(args.end(), {"--scene", "game"});
        testsupport::GameProcess game;
        ASSERT_TRUE(game.start(args, output));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        game.signal(SIGKILL);
        const int code = game.wait();
        if (game.endedBySignal() == SIGKILL) {
            ++killedWhileRunning;
        } else {
            ADD_FAILURE() << "the game ended by itself (" << code << "): " << game.output();
        }

        EXPECT_EQ(countSetAside(data), 0) << "a settings file was torn by the kill";
        const Snapshot now = readRecord(data, scratch);
        if (last.present) {
            ASSERT_TRUE(now.present) << "the record vanished";
            // A finished tutorial stays finished: a first-run record would have it pending again.
            if (!last.tutorialPending) {
                EXPECT_FALSE(now.tutorialPending) << "the record went back to a first run";
            }
            // Catches are only ever added: a record behind the last one would mean a lost save.
            EXPECT_GE(now.caughtTotal, last.caughtTotal);
            EXPECT_GE(now.level, last.level);
        }
        if (now.present) {
            const fs::file_time_type written = fs::last_write_time(fs::path(data) / "UserDefault.xml");
            if (written != lastWrite) ++saved;
            lastWrite = written;
        }

        // Now and then a clean start checks that the game loads exactly what is on disk.
        if (now.present && i % 5 == 4) {
            // Now and then with the main file damaged and a good backup beside it.
            const bool damaged = i % 50 == 9;
            if (damaged) damageMainWithAGoodBackup(data);
            testsupport::GameProcess check;
            ASSERT_TRUE(check.start({"--headless", "--autoplay", "--scene", "game", "--seconds", "0.1", "--speed",
                                     "max", "--mute", "--data-dir", data},
                                    output));
            EXPECT_EQ(check.wait(), 0) << check.output();
            EXPECT_EQ(startGold(check.output()), static_cast<long long>(now.gold)) << check.output();
            // The damaged file is kept aside, and never rotated into the backup's place.
            EXPECT_EQ(countSetAside(data), damaged ? 1 : 0);
            if (damaged) {
                std::ifstream backup(fs::path(data) / "UserDefault.xml.bak", std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}).find("abc!"), std::string::npos);
                for (const auto& entry : fs::directory_iterator(data))
                    if (entry.path().filename().string().find(".bad-") != std::string::npos) fs::remove(entry.path());
                ++recovered;
            }
            ++verified;
            last = readRecord(data, scratch);
        } else {
            last = now.present ? now : last;
        }
    }
    std::printf(
        "kills (chain %d): %d tried, %d while running, %d left a newer record, %d loads verified (%d from "
        "the backup beside a damaged main file); record at the end: gold %u, %d caught, level %d\n",
        chain, kills, killedWhileRunning, saved, verified, recovered, last.gold, last.caughtTotal, last.level);
    EXPECT_EQ(killedWhileRunning, kills);
    EXPECT_GT(saved, 1) << "no kill came after a save";
    if (kills >= 10) {
        EXPECT_GT(recovered, 0) << "no start from the backup beside a damaged main file";
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, WholeGameKills, ::testing::Range(0, 4));
