// The compositor's bilinear spans against the plain per-pixel arithmetic they stand for: every
// blend mode, tinted or not, steps that keep one set of weights for the whole span (the four-
// pixel path) and steps that do not, turned and mirrored steps, counts that leave a tail, and
// a picture with transparent holes.
#include "engine/render/BilinearSpan.h"
#include "engine/render/PixelBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace engine;

namespace {

int div255(int x) { return ((x + 128) * 257) >> 16; }

// One pixel as the spans define it, channel by channel.
uint32_t reference(uint32_t d, const uint32_t* origin, int stride, int32_t u, int32_t v, int mode, bool tinted,
                   const int tint[4]) {
    const uint32_t* p = origin + static_cast<ptrdiff_t>(v >> 16) * stride + (u >> 16);
    const int fx = (u >> 9) & 127, fy = (v >> 9) & 127;
    int s[4];
    for (int c = 0; c < 4; ++c) {
        auto at = [&](const uint32_t* t) { return static_cast<int>((*t >> (8 * c)) & 255); };
        const int top = at(p) + (((at(p + 1) - at(p)) * fx) >> 7);
        const int bottom = at(p + stride) + (((at(p + stride + 1) - at(p + stride)) * fx) >> 7);
        s[c] = top + (((bottom - top) * fy) >> 7);
        if (tinted) s[c] = div255(s[c] * tint[c]);
    }
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int dc = static_cast<int>((d >> (8 * c)) & 255);
        int r;
        if (mode == pixel::MODE_COPY)
            r = s[c];
        else if (mode == pixel::MODE_ADDITIVE)
            r = c == 3 ? dc : std::min(255, dc + s[c]);
        else
            r = std::min(255, s[c] + div255(dc * (255 - s[3])));
        out |= static_cast<uint32_t>(r) << (8 * c);
    }
    return out;
}

struct StepCase {
    const char* what;
    int32_t u, v, du, dv;
};

TEST(BilinearSpan, MatchesThePerPixelArithmetic) {
    // A 40 x 12 premultiplied picture with a border; a third of its texels transparent.
    constexpr int W = 40, H = 12, STRIDE = W + 2;
    std::mt19937 random(7);
    std::vector<uint32_t> texels(static_cast<size_t>(STRIDE) * (H + 2));
    for (uint32_t& t : texels) {
        const uint32_t a = random() % 3 == 0 ? 0 : random() % 256;
        uint32_t p = a << 24;
        for (int c = 0; c < 3; ++c) p |= (a ? random() % (a + 1) : 0) << (8 * c);
        t = p;
    }
    const uint32_t* origin = texels.data() + STRIDE + 1;
    const StepCase steps[] = {
        {"one texel a pixel, fractions kept", 0x2A3C0, 0x31F00, 65536, 0},
        {"one texel a pixel, drifting within a fraction", 0x2A000, 0x31E00, 65537, 1},
        {"one texel a pixel, drifting across a fraction", 0x2A1F8, 0x31F00, 65537, 0},
        {"one texel a pixel, drifting back across a row", 0x2A3C0, 0x30004, 65535, -1},
        {"one texel a pixel off a whole texel", 0x10000, 0x20000, 65536, 0},
        {"scaled up", 0x18123, 0x2C456, 40000, 0},
        {"scaled down", 0x4567, 0x1234, 100000, 3000},
        {"turned", 0x60000, 0x1000, 45000, 30000},
        {"mirrored", 0x1C6F00, 0x68000, -60000, -20000},
    };
    const int tintValues[4] = {200, 90, 255, 210};
    const __m128i tint = _mm_setr_epi16(200, 90, 255, 210, 0, 0, 0, 0);
    for (const StepCase& step : steps) {
        for (int mode : {pixel::MODE_NORMAL, pixel::MODE_ADDITIVE, pixel::MODE_COPY}) {
            for (bool tinted : {false, true}) {
                for (int count : {1, 2, 3, 4, 7, 13, 20}) {
                    SCOPED_TRACE(::testing::Message() << step.what << ", mode " << mode << (tinted ? " tinted" : "")
                                                      << ", " << count << " pixels");
                    // Coordinates stay where the span may read without a bounds check.
                    const int64_t lastU = step.u + static_cast<int64_t>(step.du) * (count - 1);
                    const int64_t lastV = step.v + static_cast<int64_t>(step.dv) * (count - 1);
                    ASSERT_TRUE(std::min<int64_t>(step.u, lastU) >= -65536 &&
                                (std::max<int64_t>(step.u, lastU) >> 16) < W);
                    ASSERT_TRUE(std::min<int64_t>(step.v, lastV) >= -65536 &&
                                (std::max<int64_t>(step.v, lastV) >> 16) < H);
                    std::vector<uint32_t> dst(count + 2), expected;
                    for (uint32_t& d : dst) d = static_cast<uint32_t>(random());
                    expected = dst;
                    for (int i = 0; i < count; ++i)
                        expected[i + 1] = reference(dst[i + 1], origin, STRIDE, step.u + step.du * i,
                                                    step.v + step.dv * i, mode, tinted, tintValues);
                    bilinearSpan(mode, tinted)(dst.data() + 1, count, step.u, step.v, step.du, step.dv, origin, STRIDE,
                                               tint);
                    for (int i = 0; i < count + 2; ++i)
                        ASSERT_EQ(dst[i], expected[i]) << "pixel " << i - 1;  // the two around stay as they were
                }
            }
        }
    }
}

}  // namespace
