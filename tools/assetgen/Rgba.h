#pragma once

#include <cstdint>

// A colour with components in [0, 1]; built from 0xRRGGBB literals so palettes read like a
// designer's swatches.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Rgba hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
    }
    [[nodiscard]] constexpr Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // t > 0 mixes toward white, t < 0 toward black.
    [[nodiscard]] constexpr Rgba shade(double t) const {
        if (t >= 0) return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
        return {r * (1 + t), g * (1 + t), b * (1 + t), a};
    }
    [[nodiscard]] constexpr Rgba mix(const Rgba& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    [[nodiscard]] constexpr Rgba grey() const {
        double l = 0.3 * r + 0.59 * g + 0.11 * b;
        return {l, l, l, a};
    }
};
