/*
 * Tries the power-of-two widths from 64 to kMaxSide that can hold the widest frame, and keeps the
 * best layout found. tryWidth runs one packing and reports the height it used, and pack compares
 * the candidates, so the height is cut to what is needed and need not be a power of two.
 */
#include "tools/assetgen/SheetPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Packs at a fixed width; returns the height used, or -1 when something did not fit.
int tryWidth(const std::vector<std::pair<int, int>>& sizes, int width, std::vector<SheetPacker::Placement>& out) {
    const int g = SheetPacker::kGutter;
    std::vector<stbrp_rect> rects(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = sizes[i].first + 2 * g;
        rects[i].h = sizes[i].second + 2 * g;
    }
    // With as many nodes as pixel columns, stb packs at exact widths instead of rounding them up.
    std::vector<stbrp_node> nodes(width);
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, SheetPacker::kMaxSide, nodes.data(), width);
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) return -1;
    int used = 0;
    out.assign(sizes.size(), {});
    for (const stbrp_rect& r : rects) {
        // A 10x10 frame is packed as 14x14; packed at (0,0), its artwork starts at (2,2).
        out[r.id] = {r.x + g, r.y + g};
        used = std::max(used, r.y + r.h);
    }
    return used;
}

}  // namespace

SheetPacker::Result SheetPacker::pack(const std::vector<std::pair<int, int>>& sizes) {
    Result best;
    long bestArea = 0;
    int widest = 0;
    for (const auto& s : sizes) widest = std::max(widest, s.first + 2 * kGutter);
    for (int width = 64; width <= kMaxSide; width *= 2) {
        if (width < widest) continue;
        std::vector<Placement> places;
        int height = tryWidth(sizes, width, places);
        if (height < 0) continue;
        // No frames use height 0, so an empty list yields a 64x1 picture.
        height = std::max(height, 1);
        long area = static_cast<long>(width) * height;
        // Prefer the picture with the shorter longest side (texture limits), then the smaller one.
        int side = std::max(width, height), bestSide = std::max(best.width, best.height);
        if (best.width == 0 || side < bestSide || (side == bestSide && area < bestArea)) {
            best = {width, height, std::move(places)};
            bestArea = area;
        }
    }
    return best;
}
