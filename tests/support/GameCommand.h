#pragma once

#include <string>

namespace testsupport {

// What a finished run of this build's game printed and how it ended.
struct GameRun {
    int exitCode = -1;  // -1 when it could not be started or a signal ended it
    std::string output;
};

// Runs the game of this build through the shell with arguments (shell words, quoted by the
// caller) and waits for it. Standard error joins the output when withStderr, else it is dropped;
// a workingFolder, when given, is the folder the game runs in.
GameRun runGameCommand(const std::string& arguments, bool withStderr, const std::string& workingFolder = "");

}  // namespace testsupport
