#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {

// A source/destination blend factor pair with the usual OpenGL factor values; the renderer
// knows two modes, so any pair whose destination factor is ONE draws additively and every
// other pair draws as normal alpha blending.
struct BlendFunc {
    static constexpr uint32_t ZERO = 0, ONE = 1, SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303;

    uint32_t src = SRC_ALPHA;
    uint32_t dst = ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    [[nodiscard]] constexpr BlendMode toMode() const { return dst == ONE ? BlendMode::Additive : BlendMode::Normal; }
    [[nodiscard]] static constexpr BlendFunc fromMode(BlendMode m) {
        return m == BlendMode::Additive ? BlendFunc{SRC_ALPHA, ONE} : BlendFunc{SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
    }

    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFunc::SRC_ALPHA, BlendFunc::ONE};

}  // namespace engine
