#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The game executable built beside the resources, run as a child process with its stdout and
// stderr going to a file: for tests that start, kill and restart the real game.
class GameProcess {
public:
    // Starts the game with these arguments; false when it could not be started.
    bool start(const std::vector<std::string>& arguments, const std::string& outputFile);
    // Sends a signal (the process is not waited for).
    void signal(int number) const;
    // Waits for the end; the exit code, or -1 when a signal ended it (see endedBySignal()).
    int wait();
    [[nodiscard]] int endedBySignal() const { return signalled; }
    [[nodiscard]] pid_t getPid() const { return pid; }
    [[nodiscard]] std::string output() const;

    // The game of this build, or the one named by FOWLNET_GAME.
    static std::string executable();

private:
    pid_t pid = -1;
    int signalled = 0;
    std::string outputFile;
};

}  // namespace testsupport
