/*
 * Passes each line to the installed hook, or to stderr when there is none, under one mutex shared
 * with setIoLogHook.
 */
#include "engine/io/IoLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {
std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<void(const std::string&)>& logHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void ioLog(const std::string& line) {
    std::lock_guard lock(hookMutex());
    if (logHook()) {
        // The mutex is held during this call, so a hook must not call ioLog or setIoLogHook.
        logHook()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void setIoLogHook(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(hookMutex());
    logHook() = std::move(hook);
}

}  // namespace engine
