#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Keeps an OpenGL target from running ahead of its rasterizer. A software rasterizer (Mesa's
// llvmpipe) queues every submitted frame and holds its vertex and bin memory until the frame
// is drawn, so a loop that never waits grows by megabytes a frame and then stalls while the
// queue drains. Every `fenceEvery` frames get a fence (a fence flushes, and flushing each frame
// on its own costs a software rasterizer its batching of frames: up to 2x slower on two
// cores); before frame N is submitted, the limiter waits until a fence shows frame N - limit
// drawn. Where the driver offers no fences it finishes every `fenceEvery` frames instead.
// Needs the target's GL context current (SDL's renderer keeps it so).
class GlFrameLimiter {
public:
    static constexpr int maxFences = 16;

    GlFrameLimiter(int limit, int fenceEvery);
    ~GlFrameLimiter();
    GlFrameLimiter(const GlFrameLimiter&) = delete;
    GlFrameLimiter& operator=(const GlFrameLimiter&) = delete;

    // Before a frame's drawing is submitted: waits while `limit` frames are not known drawn.
    void beforeFrame();
    // After the frame has been handed to GL (flushed or presented).
    void afterFrame();

    [[nodiscard]] int getLimit() const { return limit; }
    [[nodiscard]] int getFenceEvery() const { return fenceEvery; }
    [[nodiscard]] bool usesFences() const { return fenceSync != nullptr; }
    // Submitted frames not yet known to be drawn.
    [[nodiscard]] int getFramesInFlight() const { return static_cast<int>(submitted - 1 - confirmed); }

private:
    using FenceSyncFn = void* (*)(unsigned condition, unsigned flags);
    using ClientWaitSyncFn = unsigned (*)(void* sync, unsigned flags, unsigned long long timeout);
    using DeleteSyncFn = void (*)(void* sync);
    using FinishFn = void (*)();

    void waitOldest();

    int limit;
    int fenceEvery;
    FenceSyncFn fenceSync = nullptr;
    ClientWaitSyncFn clientWaitSync = nullptr;
    DeleteSyncFn deleteSync = nullptr;
    FinishFn finish = nullptr;
    struct Fence {
        void* sync = nullptr;
        int64_t frame = 0;  // the last frame it covers
    };
    std::array<Fence, maxFences> fences{};
    size_t first = 0;  // oldest fence in the ring
    size_t count = 0;
    int64_t submitted = 0;   // frames handed to GL
    int64_t confirmed = -1;  // every frame up to this one is drawn
};

}  // namespace engine
