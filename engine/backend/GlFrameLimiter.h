#pragma once

#include <array>
#include <cstddef>

namespace engine {

// Keeps an OpenGL target from running ahead of its rasterizer. A software rasterizer (Mesa's
// llvmpipe) queues every submitted frame and holds its vertex and bin memory until the frame
// is drawn, so a loop that never waits grows by megabytes a frame and then stalls while the
// queue drains. Each submitted frame gets a fence; before frame N is submitted, the limiter
// waits for frame N - limit. Where the driver offers no fences it finishes every `limit`
// frames instead. Needs the target's GL context current (SDL's renderer keeps it so).
class GlFrameLimiter {
public:
    static constexpr int maxLimit = 64;

    explicit GlFrameLimiter(int limit);
    ~GlFrameLimiter();
    GlFrameLimiter(const GlFrameLimiter&) = delete;
    GlFrameLimiter& operator=(const GlFrameLimiter&) = delete;

    // Before a frame's drawing is submitted: waits while `limit` frames are still in flight.
    void beforeFrame();
    // After the frame has been handed to GL (flushed or presented).
    void afterFrame();
    // Waits for everything submitted so far.
    void finishAll();

    [[nodiscard]] int getLimit() const { return limit; }
    [[nodiscard]] bool usesFences() const { return fenceSync != nullptr; }
    [[nodiscard]] int getFramesInFlight() const { return static_cast<int>(count); }

private:
    using FenceSyncFn = void* (*)(unsigned condition, unsigned flags);
    using ClientWaitSyncFn = unsigned (*)(void* sync, unsigned flags, unsigned long long timeout);
    using DeleteSyncFn = void (*)(void* sync);
    using FinishFn = void (*)();

    void waitOldest();

    int limit;
    FenceSyncFn fenceSync = nullptr;
    ClientWaitSyncFn clientWaitSync = nullptr;
    DeleteSyncFn deleteSync = nullptr;
    FinishFn finish = nullptr;
    std::array<void*, maxLimit> fences{};
    size_t first = 0;  // oldest fence in the ring
    size_t count = 0;
    int framesSinceFinish = 0;
};

}  // namespace engine
