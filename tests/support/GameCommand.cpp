/*
 * Builds a shell command line, reads its output through a pipe until the end and turns the wait
 * status into an exit code.
 */
#include "tests/support/GameCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testsupport {

GameRun runGameCommand(const std::string& arguments, bool withStderr, const std::string& workingFolder) {
    std::string command =
        "'" + std::string(FOWLNET_BINARY_DIR) + "/fowlnet' " + arguments + (withStderr ? " 2>&1" : " 2>/dev/null");
    // The && keeps the game from starting in the wrong folder when the change of folder fails.
    if (!workingFolder.empty()) command = "cd '" + workingFolder + "' && " + command;
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testsupport
