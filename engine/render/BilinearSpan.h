#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace engine {

// A row of pixels filled from a picture: `count` pixels from `dst` on, texel coordinates in
// 16.16 fixed point starting at (u, v) and stepping (du, dv) a pixel, the picture's texel
// (0, 0) at `origin`, `stride` texels a row; `tint` (16 bits a channel, lanes 0-3) multiplies
// each sample when the span is tinted. The caller keeps every texel read inside the picture
// and its border.
using SpanFn = void (*)(uint32_t* dst, int count, int32_t u, int32_t v, int32_t du, int32_t dv, const uint32_t* origin,
                        int stride, __m128i tint);

// The bilinear span for a blend mode (`pixel::MODE_*`): coordinates already offset by half a
// texel, the four texels from (u, v) to (u + 1, v + 1) weighted by 7-bit fractions, two pixels
// a step.
SpanFn bilinearSpan(int mode, bool tinted);

}  // namespace engine
