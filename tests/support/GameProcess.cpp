/*
 * Starts the game with posix_spawn, sends it signals and collects how it ended. Both output
 * streams go to one file, which can be read back at any time. The pid is positive only between a
 * successful start and the wait that reaps the child.
 */
#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace testsupport {

std::string GameProcess::executable() {
    // An empty variable counts as unset.
    if (const char* other = std::getenv("FOWLNET_GAME"); other && *other) return other;
    return std::string(FOWLNET_BINARY_DIR) + "/fowlnet";
}

bool GameProcess::start(const std::vector<std::string>& arguments, const std::string& file) {
    std::vector<std::string> words = {executable()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not be changed or moved until the
    // spawn is done. The list has to end with a null pointer.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Runs after the open above, so stderr shares stdout's file offset and the two streams do not
    // overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    outputFile = file;
    signalled = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid > 0;
}

void GameProcess::signal(int number) const {
    if (pid > 0) kill(pid, number);
}

int GameProcess::wait() {
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Once reaped, the number may be reused by the system. Clearing it turns later signal() calls
    // into no-ops.
    pid = -1;
    if (WIFSIGNALED(status)) {
        signalled = WTERMSIG(status);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameProcess::output() const {
    std::ifstream in(outputFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
