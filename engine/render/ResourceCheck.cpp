/*
 * Reports missing resources, logging each distinct message once until the memory is cleared, and
 * in strict mode also calls a hook or aborts.
 */
#include "engine/render/ResourceCheck.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace engine {

namespace {
bool strictMode = false;
ResourceCheck::FailureHook failureHook;
std::set<std::string> reported;
}  // namespace

void ResourceCheck::setStrictMode(bool strict) { strictMode = strict; }

bool ResourceCheck::isStrictMode() { return strictMode; }

void ResourceCheck::setFailureHook(FailureHook hook) { failureHook = std::move(hook); }

void ResourceCheck::reportMissing(const std::string& message) {
    // The insertion succeeds only for a message not seen before, so repeats are not logged.
    if (reported.insert(message).second) log("%s", message.c_str());
    if (!strictMode) return;
    if (failureHook) {
        failureHook(message);
        // When the hook returns, so does this call, and the caller goes on.
        return;
    }
    std::fprintf(stderr, "strict resource check failed: %s\n", message.c_str());
    std::abort();
}

void ResourceCheck::forgetReported() { reported.clear(); }

}  // namespace engine
