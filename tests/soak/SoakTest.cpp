// A short soak of the whole game: the bot goes from the first screen through the menu, the
// tutorial and room selection into the hunt and plays on, with the sample configuration served
// by a real server on 127.0.0.1 (house ads, review and share prompts), in the sanitizer build,
// on the renderer the game picks. The long version, on OpenGL, is scripts/soak.sh.
#include "tests/support/ConfigTestServer.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Serves examples/config as a static server would, its picture addresses pointed at this server.
void serveExampleConfig(ConfigTestServer& server) {
    const fs::path root = fs::path(FOWLNET_SOURCE_DIR) / "examples" / "config";
    std::string document = readFile(root / "app" / "fowlnet" / "fowlnet.json");
    const std::string here = "127.0.0.1:" + std::to_string(server.getPort());
    for (size_t at = document.find("127.0.0.1:8000"); at != std::string::npos; at = document.find("127.0.0.1:8000", at))
        document.replace(at, 14, here);
    server.set("/app/fowlnet/fowlnet.json", ConfigTestServer::answer(200, document));
    for (const auto& entry : fs::directory_iterator(root / "imgs"))
        server.set("/imgs/" + entry.path().filename().string(),
                   ConfigTestServer::answer(200, readFile(entry.path()), "image/png"));
}

}  // namespace

TEST(WholeGameSoak, TheBotPlaysTheWholeGameWithHouseAdsAndNothingLeaksOrGrows) {
    ConfigTestServer server;
    serveExampleConfig(server);
    TempFolder folder;
    const std::string data = folder.file("data");
    const std::string output = folder.file("output.txt");

    testsupport::GameProcess game;
    ASSERT_TRUE(game.start(
        {"--headless", "--autoplay", "--seed", "7", "--seconds", "150", "--speed", "max", "--mute", "--report-every",
         "10", "--data-dir", data, "--config-url", server.url("/app/fowlnet/fowlnet.json")},
        output));
    const int code = game.wait();
    const std::string said = game.output();
    ASSERT_EQ(code, 0) << said;
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        EXPECT_EQ(said.find(report), std::string::npos) << said;

    // The whole road from the first screen.
    const size_t summary = said.find("autoplay: scenes ");
    ASSERT_NE(summary, std::string::npos) << said;
    const std::string scenes = said.substr(summary, said.find(';', summary) - summary);
    for (const char* scene : {"menu", "tutorial", "room", "game"})
        EXPECT_NE(scenes.find(scene), std::string::npos) << scenes;
    // The hunt was played, not stalled under a dialog: birds caught and gold moved both ways
    // (shots paid, coins landed), as the record's gold over the samples shows.
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(said, figures, std::regex(R"((\d+) shots, (\d+) birds caught, gold (\d+) -> (\d+))")))
        << said;
    EXPECT_GT(std::stoll(figures[1]), 100) << figures[0];
    EXPECT_GT(std::stoll(figures[2]), 10) << figures[0];
    std::vector<long long> golds;
    const std::regex goldLine(R"(report: t=\d+s live_objects=\d+ gold=(\d+))");
    for (std::sregex_iterator it(said.begin(), said.end(), goldLine), end; it != end; ++it)
        golds.push_back(std::stoll((*it)[1]));
    bool fell = false, rose = false;
    for (size_t i = 1; i < golds.size(); ++i) {
        fell = fell || golds[i] < golds[i - 1];
        rose = rose || golds[i] > golds[i - 1];
    }
    EXPECT_TRUE(fell && rose) << "the record's gold did not move both ways over the run";

    // The tour: the shop at least once, and the bot's own gold book agrees with the record to
    // the coin.
    std::smatch tour;
    ASSERT_TRUE(std::regex_search(said, tour, std::regex(R"(autoplay: tour (\d+) shop visits)"))) << said;
    EXPECT_GE(std::stoll(tour[1]), 1) << tour[0];
    std::smatch book;
    ASSERT_TRUE(std::regex_search(
        said, book,
        std::regex(
            R"(autoplay: ledger: .*shots -(\d+) \((\d+)\) \+ coins (\d+) \((\d+)\).*, (matches|differs by -?\d+))")))
        << said;
    EXPECT_GT(std::stoll(book[2]), 100) << book[0];
    EXPECT_GT(std::stoll(book[4]), 10) << book[0];
    EXPECT_EQ(book[5].str(), "matches") << book[0];

    // The document was fetched and the ad pictures downloaded.
    EXPECT_EQ(server.hits("/app/fowlnet/fowlnet.json"), 1);
    EXPECT_GT(server.totalHits(), 1);

    // Live objects once the hunt runs: the typical count of the last samples no higher than
    // the early ones allow. Medians, not peaks: a formation or a net storm doubles the count
    // for a few seconds wherever it falls, while a leak raises every later sample.
    std::vector<long long> live;
    const std::regex line(R"(report: t=(\d+)s live_objects=(\d+))");
    for (std::sregex_iterator it(said.begin(), said.end(), line), end; it != end; ++it)
        if (std::stoll((*it)[1]) >= 60) live.push_back(std::stoll((*it)[2]));
    ASSERT_GE(live.size(), 8u) << said;
    const auto half = static_cast<std::ptrdiff_t>(live.size() / 2);
    auto median = [](std::vector<long long> samples) {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    };
    const long long early = median({live.begin(), live.begin() + half});
    const long long late = median({live.begin() + half, live.end()});
    std::printf("live objects in the hunt: first half %lld, second half %lld (medians), peak %lld\n", early, late,
                *std::max_element(live.begin(), live.end()));
    EXPECT_LE(late, early + early / 2) << "the count of live objects keeps growing";
}
