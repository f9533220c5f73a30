/*
 * Resamples a picture in two passes, blending two source rows into one line of 16-bit channels and
 * then blending neighbouring texels of that line into target pixels. The scale call first fits the
 * rectangle into the target and brings the per-column table up to date, and only then hands bands
 * of rows to the pool. The bands share that table read-only and write separate target rows, so
 * they need no locking among themselves. The table is a member of the scaler, so two calls on one
 * scaler must not overlap.
 */
#include "engine/render/FrameScaler.h"

#include "engine/render/WorkerPool.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int BAND_ROWS = 16;

// Where target pixel `i` of `to` samples a line of `from` texels: the left texel and the
// right one's weight out of 128, centres on centres, clamped at both ends.
void samplePoint(int i, int from, int to, int& texel, int& weight) {
    // Scaling 4 texels to 8 pixels, pixel 1 gives 1.5 * 4 / 8 - 0.5 = 0.25, so texel 0 with weight
    // 32; pixel 0 gives -0.25 and is clamped to texel 0.
    const double s = std::clamp((i + 0.5) * from / to - 0.5, 0.0, static_cast<double>(from - 1));
    texel = static_cast<int>(s);
    weight = static_cast<int>(std::lround((s - texel) * 128.0));
    // A fraction just under 1 rounds up to 128, which is the next texel at weight 0; weights stay
    // within 0 to 127.
    if (weight == 128) {
        ++texel;
        weight = 0;
    }
    // The last texel has no right neighbour, so its weight must be 0; scaleRows relies on this to
    // stay inside the source.
    if (texel >= from - 1) {
        texel = from - 1;
        weight = 0;
    }
}

}  // namespace

// Stores 16, then 4, then single pixels: 23 pixels go as 16 + 4 + 3. The stores are unaligned, so
// dst may start at any pixel, and a count of zero or less writes nothing.
void fillPixels(uint32_t* dst, int count, uint32_t value) {
    int i = 0;
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 16 <= count; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), v);
    }
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < count; ++i) dst[i] = value;
}

void FrameScaler::prepareColumns(int sourceWidth, int width) {
    // The table depends only on the two widths, so frames of unchanged size reuse it.
    if (columnsFrom == sourceWidth && columnsTo == width) return;
    columnTexel.resize(static_cast<size_t>(width));
    columnWeights.resize(static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        int texel = 0, weight = 0;
        samplePoint(x, sourceWidth, width, texel, weight);
        columnTexel[static_cast<size_t>(x)] = texel * 4;  // in 16-bit channels
        for (int lane = 0; lane < 4; ++lane)
            columnWeights[static_cast<size_t>(x) * 4 + lane] = (128 - weight) | (weight << 16);
    }
    columnsFrom = sourceWidth;
    columnsTo = width;
}

void FrameScaler::scale(const uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch,
                        const Target& target, WorkerPool& pool) {
    if (!source || !target.pixels || sourceWidth <= 0 || sourceHeight <= 0 || target.width <= 0 || target.height <= 0)
        return;
    // The rectangle is kept inside the target.
    Target t = target;
    // A rectangle that sticks out is shrunk, not cropped: x = -10 and w = 100 become x = 0 and w =
    // 90, and the whole picture is scaled into those 90 columns.
    const int x0 = std::clamp(t.x, 0, t.width), y0 = std::clamp(t.y, 0, t.height);
    const int x1 = std::clamp(t.x + std::max(t.w, 0), x0, t.width);
    const int y1 = std::clamp(t.y + std::max(t.h, 0), y0, t.height);
    t.x = x0;
    t.y = y0;
    t.w = x1 - x0;
    t.h = y1 - y0;
    // An empty rectangle needs no column table; scaleRows then fills every row with bars.
    if (t.h <= 0) t.w = 0;
    if (t.w > 0) prepareColumns(sourceWidth, t.w);
    // Rounded up so that a short last band is kept: 50 rows make 4 bands, the last with 2 rows.
    const int bands = (t.height + BAND_ROWS - 1) / BAND_ROWS;
    pool.run(bands, [&](int band) {
        const int rowBegin = band * BAND_ROWS, rowEnd = std::min(t.height, rowBegin + BAND_ROWS);
        scaleRows(source, sourceWidth, sourceHeight, sourcePitch, t, rowBegin, rowEnd);
    });
}

void FrameScaler::scaleRows(const uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch, const Target& t,
                            int rowBegin, int rowEnd) const {
    // One source row blended vertically, 16 bits a channel (value x 128, plus 64: the two
    // horizontal weights add up to 128, so the 64 becomes the rounding of the final shift by
    // 14), one texel of padding for the right neighbour of the last column.
    thread_local std::vector<int16_t> line;
    line.resize(static_cast<size_t>(sourceWidth + 2) * 4);
    int16_t* tmp = line.data();
    // The buffer outlives the call and may hold another band's row, so -1, which no texel matches,
    // forces the first picture row to be blended anew.
    int lineTexel = -1, lineWeight = -1;
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(64);
    const int pitchTexels = sourcePitch / 4;
    for (int y = rowBegin; y < rowEnd; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch);
        if (t.w <= 0 || y < t.y || y >= t.y + t.h) {
            fillPixels(row, t.width, t.bars);
            continue;
        }
        fillPixels(row, t.x, t.bars);
        fillPixels(row + t.x + t.w, t.width - t.x - t.w, t.bars);

        int texel = 0, weight = 0;
        samplePoint(y - t.y, sourceHeight, t.h, texel, weight);
        // Neighbouring target rows can sample the same place, as rows 0 and 1 do when 2 rows
        // become 8; the blended line is then reused.
        if (texel != lineTexel || weight != lineWeight) {
            const uint32_t* r0 = source + static_cast<ptrdiff_t>(texel) * pitchTexels;
            // With weight 0 the row is paired with itself, so nothing below the last source row is
            // read.
            const uint32_t* r1 = weight ? r0 + pitchTexels : r0;
            const __m128i w0 = _mm_set1_epi16(static_cast<short>(128 - weight));
            const __m128i w1 = _mm_set1_epi16(static_cast<short>(weight));
            int i = 0;
            for (; i + 4 <= sourceWidth; i += 4) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
                // The largest sum is 255 * 128 + 64 = 32704, which still fits a signed 16-bit
                // lane, as the signed multiply of the horizontal pass requires.
                const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0), half),
                                                 _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1));
                const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0), half),
                                                 _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(tmp + i * 4), lo);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(tmp + i * 4 + 8), hi);
            }
            for (; i < sourceWidth; ++i) {
                const auto* a = reinterpret_cast<const uint8_t*>(r0 + i);
                const auto* b = reinterpret_cast<const uint8_t*>(r1 + i);
                for (int c = 0; c < 4; ++c)
                    tmp[i * 4 + c] = static_cast<int16_t>(a[c] * (128 - weight) + b[c] * weight + 64);
            }
            // The horizontal pass loads two texels at once, even at the last column, where the
            // second has weight 0.
            std::memcpy(tmp + sourceWidth * 4, tmp + (sourceWidth - 1) * 4, 8);
            std::memset(tmp + (sourceWidth + 1) * 4, 0, 8);
            lineTexel = texel;
            lineWeight = weight;
        }

        // Horizontal: each target pixel from its two texels, by pairs of channels and weights.
        const int to = t.w;
        uint32_t* out = row + t.x;
        const int32_t* texels = columnTexel.data();
        const auto* weights = reinterpret_cast<const __m128i*>(columnWeights.data());
        auto pixel = [&](int x) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tmp + texels[x]));
            // Interleaves left and right texel channel by channel, so that each multiply-add
            // yields left * (128 - weight) + right * weight. Both passes scale by 128, hence the
            // shift by 14: 32704 * 128 >> 14 is 255 again.
            const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
            return _mm_srai_epi32(_mm_madd_epi16(pairs, _mm_loadu_si128(weights + x)), 14);
        };
        int x = 0;
        for (; x + 4 <= to; x += 4) {
            const __m128i p01 = _mm_packs_epi32(pixel(x), pixel(x + 1));
            const __m128i p23 = _mm_packs_epi32(pixel(x + 2), pixel(x + 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(p01, p23));
        }
        for (; x < to; ++x) {
            const __m128i p = _mm_packs_epi32(pixel(x), zero);
            out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, zero)));
        }
    }
}

}  // namespace engine
