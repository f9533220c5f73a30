#pragma once

#include "tools/assetgen/Catalogue.h"

#include <cairo.h>

#include <vector>

// A uniform scale about the frame's centre, then a shift, that brings a drawing inside its frame.
struct Fit {
    double scale = 1;
    double dx = 0;
    double dy = 0;

    [[nodiscard]] bool identity() const { return scale == 1 && dx == 0 && dy == 0; }
    void apply(cairo_t* cr, double w, double h) const;

    // The one fit for all drawings of an animation (frames of one size), so it keeps its size from
    // frame to frame: none when every frame already keeps the clear ring, else the least shrink
    // and shift that leaves one more pixel free. Measured on what is really painted, with the
    // frame's edge lifted, so the faint tail of a glow costs nothing and a cut one shows in full.
    [[nodiscard]] static Fit into(int w, int h, const std::vector<DrawFn>& draws);
};

// Pixels of the frame's outer ring (kClearMargin wide) brighter than kClearAlpha.
[[nodiscard]] int ringPixelsShowing(cairo_surface_t* picture);
