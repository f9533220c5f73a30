#pragma once

#include <functional>
#include <string>

namespace engine {

// Reports resources that code asked for but that do not exist (frames, pictures, fonts).
// Normally one log line; in strict mode (tests) the failure hook runs as well, so a missing
// resource fails the test instead of drawing nothing.
class ResourceCheck {
public:
    using FailureHook = std::function<void(const std::string& message)>;

    static void setStrictMode(bool strict);
    [[nodiscard]] static bool isStrictMode();
    // What strict mode does on a miss; an empty hook restores the default (print and abort).
    static void setFailureHook(FailureHook hook);
    // Logs the message the first time it comes in this run (a missing frame is asked for every
    // frame); in strict mode then calls the failure hook, every time.
    static void reportMissing(const std::string& message);
    // Forgets which messages were logged (tests: each starts as a new run).
    static void forgetReported();
};

}  // namespace engine
