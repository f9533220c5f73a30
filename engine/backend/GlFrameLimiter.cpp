#include "engine/backend/GlFrameLimiter.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

namespace {
constexpr unsigned SYNC_GPU_COMMANDS_COMPLETE = 0x9117;
constexpr unsigned SYNC_FLUSH_COMMANDS_BIT = 0x1;
constexpr unsigned TIMEOUT_EXPIRED = 0x911B;
constexpr unsigned long long WAIT_STEP_NS = 100'000'000ull;  // 0.1 s, then wait again
constexpr unsigned GL_VERSION_NAME = 0x1F02;

// The current context's major version from its version string ("4.5 (Compatibility Profile)
// Mesa ...", "OpenGL ES 3.2 Mesa ..."); 0 when unknown.
int contextMajorVersion() {
    using GetStringFn = const unsigned char* (*)(unsigned name);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const char* version = getString ? reinterpret_cast<const char*>(getString(GL_VERSION_NAME)) : nullptr;
    if (!version) return 0;
    while (*version && (*version < '0' || *version > '9')) ++version;
    int major = 0;
    for (; *version >= '0' && *version <= '9'; ++version) major = major * 10 + (*version - '0');
    return major;
}
}  // namespace

GlFrameLimiter::GlFrameLimiter(int l, int every)
    : limit(std::clamp(l, 1, 256)), fenceEvery(std::clamp(every, 1, limit)) {
    // Enough fences in the ring for `limit` frames.
    fenceEvery = std::max(fenceEvery, (limit + maxFences - 1) / maxFences);
    // Fences are core from OpenGL 3.2 and OpenGL ES 3.0; SDL's renderer may sit on an older
    // context where only the extension (or nothing) offers them.
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    bool haveSync = SDL_GL_ExtensionSupported("GL_ARB_sync") == SDL_TRUE || contextMajorVersion() >= 3;
    if (haveSync) {
        fenceSync = reinterpret_cast<FenceSyncFn>(SDL_GL_GetProcAddress("glFenceSync"));
        clientWaitSync = reinterpret_cast<ClientWaitSyncFn>(SDL_GL_GetProcAddress("glClientWaitSync"));
        deleteSync = reinterpret_cast<DeleteSyncFn>(SDL_GL_GetProcAddress("glDeleteSync"));
    }
    if (!fenceSync || !clientWaitSync || !deleteSync) fenceSync = nullptr;
    finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
}

GlFrameLimiter::~GlFrameLimiter() {
    if (!fenceSync || SDL_GL_GetCurrentContext() == nullptr) return;
    for (; count > 0; --count, first = (first + 1) % fences.size()) deleteSync(fences[first].sync);
}

void GlFrameLimiter::waitOldest() {
    Fence& fence = fences[first];
    // A lost context makes the wait fail rather than hang: only a time-out waits again.
    while (clientWaitSync(fence.sync, SYNC_FLUSH_COMMANDS_BIT, WAIT_STEP_NS) == TIMEOUT_EXPIRED) {}
    deleteSync(fence.sync);
    confirmed = fence.frame;
    first = (first + 1) % fences.size();
    --count;
}

void GlFrameLimiter::beforeFrame() {
    if (!fenceSync) return;
    while (count > 0 && confirmed < submitted - limit) waitOldest();
}

void GlFrameLimiter::afterFrame() {
    const int64_t frame = submitted++;
    if ((frame + 1) % fenceEvery != 0) return;
    if (fenceSync) {
        if (count == fences.size()) waitOldest();
        void* sync = fenceSync(SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (!sync) return;
        fences[(first + count) % fences.size()] = {sync, frame};
        ++count;
    } else if (finish) {
        finish();
        confirmed = frame;
    }
}

}  // namespace engine
