#pragma once

#include <functional>
#include <string>

namespace engine {

// The developer log: one line per call, printf-style, no levels. Goes to stderr unless a sink
// is installed (tests install one to read what was logged).
[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);

using LogSink = std::function<void(const std::string& line)>;
// Replaces the output; an empty sink restores stderr.
void setLogSink(LogSink sink);

}  // namespace engine
