// Memory of a long hunt: the game itself runs as a child (headless, autoplay, full speed on the
// manual clock) for ten minutes of game time; the figures are its peak resident memory and its
// frames per second over the whole run. Options: --seconds N (game time, default 600), --game
// PATH (another build of the game, to compare in one run) and any further fowlnet options after
// "--" (for example -- --renderer gl).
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

int main(int argc, char** argv) {
    double seconds = 600.0;
    std::vector<std::string> extra;
    std::string game = std::string(FOWLNET_BINARY_DIR) + "/fowlnet";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
            game = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            for (++i; i < argc; ++i) extra.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "usage: bench_memory [--seconds N] [--game PATH] [-- fowlnet options]\n");
            return 2;
        }
    }
    if (seconds <= 0.0) seconds = 600.0;

    TempFolder data;
    const std::string secondsText = std::to_string(seconds);
    std::vector<std::string> args = {game,        "--headless", "--mute",   "--scene",       "game",
                                     "--autoplay", "--speed",    "max",      "--seconds",     secondsText,
                                     "--data-dir", data.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argvChild;
    for (std::string& a : args) argvChild.push_back(a.data());
    argvChild.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, game.c_str(), nullptr, nullptr, argvChild.data(), environ) != 0) {
        std::fprintf(stderr, "bench_memory: cannot start %s\n", game.c_str());
        return 1;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) {
        std::fprintf(stderr, "bench_memory: lost the game process\n");
        return 1;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_memory: the game failed (status %d)\n", status);
        return 1;
    }
    const double frames = seconds / FRAME_INTERVAL_S;
    std::printf("hunt of %.0f s game time: %.0f frames in %.2f s wall, %.1f s user, %.1f s system\n", seconds,
                frames, wall, static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6,
                static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6);
    std::printf("figure hunt_peak_rss_mb %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("figure hunt_fps %.1f fps\n", frames / wall);
    return 0;
}
