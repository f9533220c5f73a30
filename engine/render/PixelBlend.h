#pragma once

// Per-pixel arithmetic the CPU compositor's spans share: 8-bit channels, premultiplied by
// alpha, widened to 16 bits a channel in SSE2 registers.
#include <emmintrin.h>

#include <cstdint>

namespace engine::pixel {

// How a source pixel lands on the destination: source-over, additive (alpha kept), or copied.
enum : uint8_t { MODE_NORMAL = 0, MODE_ADDITIVE = 1, MODE_COPY = 2 };

// x / 255 rounded, per 16-bit lane, for x a product of two 8-bit values.
inline __m128i div255(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }

// Source pixels (premultiplied, 16 bits a channel, in the low `Pixels` x 4 lanes) onto
// destination pixels held the same way; returns the result, still widened.
template <int Mode, int Pixels>
inline __m128i blendWide(__m128i s, __m128i d) {
    if constexpr (Mode == MODE_COPY) {
        return s;
    } else if constexpr (Mode == MODE_ADDITIVE) {
        // Alpha of the destination stays as it is.
        const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        return _mm_add_epi16(d, _mm_and_si128(s, colour));
    } else {
        __m128i a = _mm_shufflelo_epi16(s, 0xFF);
        if constexpr (Pixels == 2) a = _mm_shufflehi_epi16(a, 0xFF);
        const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
        return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, inv)));
    }
}

// One source pixel (premultiplied, 16 bits a channel in lanes 0-3) onto a destination pixel.
template <int Mode>
inline void blendPixel(uint32_t* dst, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (Mode == MODE_COPY) {
        *dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, s)));
    } else if constexpr (Mode == MODE_ADDITIVE) {
        __m128i s8 = _mm_and_si128(_mm_packus_epi16(s, s), _mm_set1_epi32(0x00FFFFFF));
        __m128i d = _mm_cvtsi32_si128(static_cast<int>(*dst));
        *dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(d, s8)));
    } else {
        __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*dst)), zero);
        __m128i out = blendWide<MODE_NORMAL, 1>(s, d);
        *dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
    }
}

}  // namespace engine::pixel
