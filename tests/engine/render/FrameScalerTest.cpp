// The one scaling pass of the CPU target, against plain bilinear arithmetic: sizes that are not
// multiples of the four pixels a step takes, up and down, the rectangle inside its bars.
#include "engine/render/FrameScaler.h"
#include "engine/render/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using engine::FrameScaler;

namespace {

struct ScaleCase {
    int sourceW, sourceH;
    int targetW, targetH;
    int x, y, w, h;
};

uint8_t channel(uint32_t p, int c) { return static_cast<uint8_t>(p >> (8 * c)); }

TEST(FrameScaler, MatchesBilinearAndFillsTheBars) {
    const ScaleCase cases[] = {
        {7, 5, 13, 9, 2, 1, 9, 7},      // up, odd sizes, bars on every side
        {7, 5, 7, 5, 0, 0, 7, 5},       // one to one: the picture itself
        {37, 21, 16, 10, 0, 1, 16, 9},  // down
        {5, 3, 40, 3, 3, 0, 33, 3},     // up in x only
        {64, 36, 231, 130, 0, 0, 231, 130},
    };
    engine::WorkerPool pool(3);
    FrameScaler scaler;
    constexpr uint32_t BARS = 0xFF3A1E0Eu;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceW << "x" << c.sourceH << " -> " << c.w << "x" << c.h << " in "
                                          << c.targetW << "x" << c.targetH);
        std::vector<uint32_t> source(static_cast<size_t>(c.sourceW) * c.sourceH);
        srand(static_cast<unsigned>(c.sourceW * 31 + c.targetW));
        for (uint32_t& p : source) p = (static_cast<uint32_t>(rand()) << 16) ^ static_cast<uint32_t>(rand());
        const int pitch = c.targetW * 4 + 12;  // rows with a gap after them
        std::vector<uint8_t> target(static_cast<size_t>(pitch) * c.targetH, 0x55);
        scaler.scale(source.data(), c.sourceW, c.sourceH, c.sourceW * 4,
                     {target.data(), c.targetW, c.targetH, pitch, c.x, c.y, c.w, c.h, BARS}, pool);
        int worst = 0, badBars = 0;
        for (int y = 0; y < c.targetH; ++y) {
            for (int x = 0; x < c.targetW; ++x) {
                uint32_t got = 0;
                std::memcpy(&got, &target[static_cast<size_t>(y) * pitch + x * 4], 4);
                if (x < c.x || x >= c.x + c.w || y < c.y || y >= c.y + c.h) {
                    badBars += got != BARS;
                    continue;
                }
                const double sx = std::clamp((x - c.x + 0.5) * c.sourceW / c.w - 0.5, 0.0, c.sourceW - 1.0);
                const double sy = std::clamp((y - c.y + 0.5) * c.sourceH / c.h - 0.5, 0.0, c.sourceH - 1.0);
                const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                const int x1 = std::min(x0 + 1, c.sourceW - 1), y1 = std::min(y0 + 1, c.sourceH - 1);
                const double fx = sx - x0, fy = sy - y0;
                for (int ch = 0; ch < 4; ++ch) {
                    auto at = [&](int tx, int ty) {
                        return channel(source[static_cast<size_t>(ty) * c.sourceW + tx], ch);
                    };
                    const double want = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                        (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                    worst = std::max(worst, static_cast<int>(std::lround(std::abs(channel(got, ch) - want))));
                }
            }
            // The gap after each row is not the target's.
            for (int i = c.targetW * 4; i < pitch; ++i) ASSERT_EQ(target[static_cast<size_t>(y) * pitch + i], 0x55);
        }
        EXPECT_EQ(badBars, 0);
        // Weights of 1/128 round each texel's share: a few levels at most.
        EXPECT_LE(worst, 4);
        if (c.sourceW == c.w && c.sourceH == c.h) {
            EXPECT_EQ(worst, 0);
        }
    }
}

}  // namespace
