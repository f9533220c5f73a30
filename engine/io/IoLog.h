#pragma once

#include <functional>
#include <string>

namespace engine {

// One-line developer messages from file and settings code. Lines go to stderr unless a hook is
// set (tests capture them); an empty hook restores stderr.
void ioLog(const std::string& line);
void setIoLogHook(std::function<void(const std::string&)> hook);

}  // namespace engine
