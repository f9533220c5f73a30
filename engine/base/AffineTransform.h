#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

#include <limits>

namespace engine {

// 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    [[nodiscard]] constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: first other, then this.
    [[nodiscard]] constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False when the map squashes the plane onto a line or a point (a scale of 0 on an axis).
    [[nodiscard]] constexpr bool isInvertible() const { return a * d - b * c != 0.0f; }
    // The inverse of a map that cannot be inverted sends every point to (NaN, NaN), which no
    // rectangle contains: a node folded to nothing is hit nowhere, not at the origin.
    [[nodiscard]] AffineTransform inverted() const {
        float det = a * d - b * c;
        if (det == 0.0f) {
            constexpr float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan, nan, nan, nan};
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned bounds of the mapped rectangle.
    [[nodiscard]] Rect applyToRect(const Rect& r) const;

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
