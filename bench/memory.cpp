// Memory of a long game: the game itself runs as a child (headless, the bot playing from the
// first screen, full speed on the manual clock) for two and for ten minutes of game time; the
// figures are the long run's peak resident memory and frames per second, the short run's peak
// and how much the long one grew beyond it. Options: --seconds N (game time of the long run,
// default 600), --short N (of the short run, default 120; 0: none), --game PATH (another build
// of the game, to compare in one run) and any further fowlnet options after "--" (for example
// -- --renderer gl).
#include "tests/support/TempFolder.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double FRAME_INTERVAL_S = 0.02;  // fowlnet's frame interval

}  // namespace

namespace {

struct Run {
    double peakMb = 0, wall = 0, user = 0, system = 0;
};

// One whole game from the first screen (the menu, the tutorial, room selection, the hunt), as
// the bot plays it; false when it could not run.
bool play(const std::string& game, double seconds, const std::vector<std::string>& extra, Run& run) {
    TempFolder data;
    const std::string secondsText = std::to_string(seconds);
    std::vector<std::string> args = {game,  "--headless", "--mute",    "--autoplay", "--speed",
                                     "max", "--seconds",  secondsText, "--data-dir", data.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argvChild;
    for (std::string& a : args) argvChild.push_back(a.data());
    argvChild.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, game.c_str(), nullptr, nullptr, argvChild.data(), environ) != 0) {
        std::fprintf(stderr, "bench_memory: cannot start %s\n", game.c_str());
        return false;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) {
        std::fprintf(stderr, "bench_memory: lost the game process\n");
        return false;
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_memory: the game failed (status %d)\n", status);
        return false;
    }
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.user = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
    run.system = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    std::printf(
        "game of %.0f s game time from the first screen: %.0f frames in %.2f s wall, %.1f s user, %.1f s "
        "system, peak %.1f MB\n",
        seconds, seconds / FRAME_INTERVAL_S, run.wall, run.user, run.system, run.peakMb);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 600.0;
    double shortSeconds = 120.0;
    std::vector<std::string> extra;
    std::string game = std::string(FOWLNET_BINARY_DIR) + "/fowlnet";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--short") == 0 && i + 1 < argc) {
            shortSeconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
            game = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            for (++i; i < argc; ++i) extra.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "usage: bench_memory [--seconds N] [--short N] [--game PATH] [-- fowlnet options]\n");
            return 2;
        }
    }
    if (seconds <= 0.0) seconds = 600.0;
    Run shortRun, longRun;
    // The short run first: whatever the long one adds beyond it is growth.
    const bool compare = shortSeconds > 0.0 && shortSeconds < seconds;
    if (compare && !play(game, shortSeconds, extra, shortRun)) return 1;
    if (!play(game, seconds, extra, longRun)) return 1;
    std::printf("figure game_peak_rss_mb %.1f MB\n", longRun.peakMb);
    std::printf("figure game_fps %.1f fps\n", seconds / FRAME_INTERVAL_S / longRun.wall);
    if (compare) {
        std::printf("figure game_peak_rss_short_mb %.1f MB\n", shortRun.peakMb);
        std::printf("figure game_peak_growth_pct %.1f %%\n", (longRun.peakMb / shortRun.peakMb - 1.0) * 100.0);
    }
    return 0;
}
