#include "engine/render/BilinearSpan.h"

#include "engine/render/PixelBlend.h"

namespace engine {

namespace {

using namespace pixel;

// The bilinear samples of two pixels a and b from their top-left texels and 7-bit fractions
// (fx, fy: a's in lanes 0-3, b's in 4-7); 16 bits a channel, a in lanes 0-3, b in 4-7.
inline __m128i sampleTwo(const uint32_t* pa, const uint32_t* pb, int stride, __m128i fx, __m128i fy) {
    const __m128i zero = _mm_setzero_si128();
    // Texels left and right of each pixel, a's and b's interleaved: a0 b0 a1 b1.
    const __m128i top = _mm_shuffle_epi32(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)),
                                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb))),
                                          _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i bottom =
        _mm_shuffle_epi32(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa + stride)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb + stride))),
                          _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i tl = _mm_unpacklo_epi8(top, zero), tr = _mm_unpackhi_epi8(top, zero);
    const __m128i bl = _mm_unpacklo_epi8(bottom, zero), br = _mm_unpackhi_epi8(bottom, zero);
    const __m128i t = _mm_add_epi16(tl, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(tr, tl), fx), 7));
    const __m128i b = _mm_add_epi16(bl, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(br, bl), fx), 7));
    return _mm_add_epi16(t, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, t), fy), 7));
}

// The 7-bit fractions of two 16.16 coordinates, a's in lanes 0-3 and b's in 4-7.
inline __m128i fractionsOfTwo(int32_t a, int32_t b) {
    const __m128i f = _mm_cvtsi32_si128(((a >> 9) & 127) | (((b >> 9) & 127) << 16));
    const __m128i pairs = _mm_unpacklo_epi16(f, f);
    return _mm_unpacklo_epi32(pairs, pairs);
}

// The same from 16.16 coordinates.
inline __m128i sampleTwo(const uint32_t* origin, int stride, int32_t ua, int32_t va, int32_t ub, int32_t vb) {
    const uint32_t* pa = origin + static_cast<ptrdiff_t>(va >> 16) * stride + (ua >> 16);
    const uint32_t* pb = origin + static_cast<ptrdiff_t>(vb >> 16) * stride + (ub >> 16);
    return sampleTwo(pa, pb, stride, fractionsOfTwo(ua, ub), fractionsOfTwo(va, vb));
}

// Four pixels of a span that steps exactly one texel a pixel with the same fractions for every
// pixel: texels straight from the two rows, the weights the same for all.
template <int Mode, bool Tinted>
inline void constantWeightFour(uint32_t* dst, const uint32_t* top, const uint32_t* bottom, __m128i fx, __m128i fy,
                               __m128i tint2) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 1));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 1));
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i tl = half ? _mm_unpackhi_epi8(a, zero) : _mm_unpacklo_epi8(a, zero);
        const __m128i tr = half ? _mm_unpackhi_epi8(b, zero) : _mm_unpacklo_epi8(b, zero);
        const __m128i bl = half ? _mm_unpackhi_epi8(c, zero) : _mm_unpacklo_epi8(c, zero);
        const __m128i br = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i t = _mm_add_epi16(tl, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(tr, tl), fx), 7));
        const __m128i u = _mm_add_epi16(bl, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(br, bl), fx), 7));
        __m128i s = _mm_add_epi16(t, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(u, t), fy), 7));
        if constexpr (Tinted) s = div255(_mm_mullo_epi16(s, tint2));
        out[half] = s;
    }
    if constexpr (Mode != MODE_COPY) {
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        out[0] = blendWide<Mode, 2>(out[0], _mm_unpacklo_epi8(old, zero));
        out[1] = blendWide<Mode, 2>(out[1], _mm_unpackhi_epi8(old, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(out[0], out[1]));
}

// A sample of all-transparent texels is zero, and zero blends to the destination unchanged
// in every mode but copying (which writes the zero), so no pixel needs a test of its own.
template <int Mode, bool Tinted>
void span(uint32_t* dst, int count, int32_t u, int32_t v, int32_t du, int32_t dv, const uint32_t* origin, int stride,
          __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint2 = _mm_unpacklo_epi64(tint, tint);
    int i = 0;
    if (count >= 4 && du - 65536 >= -1 && du - 65536 <= 1 && dv >= -1 && dv <= 1) {
        // Within a 512th of a texel of one texel a pixel, the fractions (7 bits) and the rows
        // may stay the same over the whole span: then pixel i reads column x + i.
        const int64_t driftU = static_cast<int64_t>(u) + static_cast<int64_t>(du - 65536) * (count - 1);
        const int64_t driftV = static_cast<int64_t>(v) + static_cast<int64_t>(dv) * (count - 1);
        if ((u >> 9) == (driftU >> 9) && (v >> 9) == (driftV >> 9)) {
            const uint32_t* top = origin + static_cast<ptrdiff_t>(v >> 16) * stride + (u >> 16);
            const __m128i fx = _mm_set1_epi16(static_cast<short>((u >> 9) & 127));
            const __m128i fy = _mm_set1_epi16(static_cast<short>((v >> 9) & 127));
            for (; i + 4 <= count; i += 4)
                constantWeightFour<Mode, Tinted>(dst + i, top + i, top + i + stride, fx, fy, tint2);
            u += du * i;
            v += dv * i;
        }
    }
    // Two samples tinted and blended onto dst[i], dst[i + 1].
    auto blendTwo = [&](__m128i s) {
        if constexpr (Tinted) s = div255(_mm_mullo_epi16(s, tint2));
        __m128i d = zero;
        if constexpr (Mode != MODE_COPY)
            d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
        const __m128i out = blendWide<Mode, 2>(s, d);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out, out));
    };
    if (dv == 0) {
        // Along one row of texels: the rows and the vertical fraction are the span's own.
        const uint32_t* row = origin + static_cast<ptrdiff_t>(v >> 16) * stride;
        const __m128i fy = _mm_set1_epi16(static_cast<short>((v >> 9) & 127));
        for (; i + 2 <= count; i += 2, u += 2 * du) {
            const int32_t ub = u + du;
            blendTwo(sampleTwo(row + (u >> 16), row + (ub >> 16), stride, fractionsOfTwo(u, ub), fy));
        }
    }
    for (; i + 2 <= count; i += 2, u += 2 * du, v += 2 * dv) blendTwo(sampleTwo(origin, stride, u, v, u + du, v + dv));
    if (i < count) {
        __m128i s = sampleTwo(origin, stride, u, v, u, v);
        if constexpr (Tinted) s = div255(_mm_mullo_epi16(s, tint2));
        blendPixel<Mode>(dst + i, s);
    }
}

template <int Mode>
SpanFn pickTinted(bool tinted) {
    return tinted ? &span<Mode, true> : &span<Mode, false>;
}

}  // namespace

SpanFn bilinearSpan(int mode, bool tinted) {
    switch (mode) {
        case MODE_COPY: return pickTinted<MODE_COPY>(tinted);
        case MODE_ADDITIVE: return pickTinted<MODE_ADDITIVE>(tinted);
        default: return pickTinted<MODE_NORMAL>(tinted);
    }
}

}  // namespace engine
