#include "tools/assetgen/Fit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct Box {
    int x0, y0, x1, y1;  // pixel edges: [x0, x1) x [y0, y1)
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Bounds of the pixels brighter than kClearAlpha, in the surface's pixels.
Box shown(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    Box b{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            if (static_cast<int>(row[x] >> 24) <= kClearAlpha) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x + 1);
            b.y1 = std::max(b.y1, y + 1);
        }
    }
    return b;
}

// The shift along one axis that brings [lo, hi] (already scaled) inside [room, size - room], the
// smallest one when there is a choice; the span fits by construction.
double shiftInto(double lo, double hi, double size, double room) {
    double least = room - lo, most = size - room - hi;
    return std::clamp(0.0, least, std::max(least, most));
}

}  // namespace

void Fit::apply(cairo_t* cr, double w, double h) const {
    if (identity()) return;
    cairo_translate(cr, w / 2 + dx, h / 2 + dy);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -w / 2, -h / 2);
}

Fit Fit::into(int w, int h, const std::vector<DrawFn>& draws) {
    // Room on every side for what spills over the frame today.
    const int pad = std::max(w, h) / 2 + 8;
    Box all{w, h, 0, 0};
    bool any = false;
    for (const DrawFn& draw : draws) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w + 2 * pad, h + 2 * pad);
        cairo_t* cr = cairo_create(s);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        cairo_translate(cr, pad, pad);
        draw(cr, w, h);
        cairo_destroy(cr);
        Box b = shown(s);
        cairo_surface_destroy(s);
        if (b.empty()) continue;
        any = true;
        all = {std::min(all.x0, b.x0 - pad), std::min(all.y0, b.y0 - pad), std::max(all.x1, b.x1 - pad),
               std::max(all.y1, b.y1 - pad)};
    }
    const int m = kClearMargin;
    if (!any || (all.x0 >= m && all.y0 >= m && all.x1 <= w - m && all.y1 <= h - m)) return {};
    // Drawn anew at another scale the edges land a little differently: one pixel more is kept free.
    const double room = m + 1;
    Fit f;
    f.scale = std::min({1.0, (w - 2 * room) / (all.x1 - all.x0), (h - 2 * room) / (all.y1 - all.y0)});
    auto scaled = [&](double v, double size) { return size / 2 + f.scale * (v - size / 2); };
    f.dx = shiftInto(scaled(all.x0, w), scaled(all.x1, w), w, room);
    f.dy = shiftInto(scaled(all.y0, h), scaled(all.y1, h), h, room);
    return f;
}

int ringPixelsShowing(cairo_surface_t* picture) {
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    int stride = cairo_image_surface_get_stride(picture);
    const int m = kClearMargin;
    int count = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        bool edgeRow = y < m || y >= h - m;
        for (int x = 0; x < w; ++x) {
            if (!edgeRow && x == m) x = std::max(m, w - m);  // skip the inside
            if (x >= w) break;
            if (static_cast<int>(row[x] >> 24) > kClearAlpha) ++count;
        }
    }
    return count;
}
