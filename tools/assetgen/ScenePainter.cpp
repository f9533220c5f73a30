/*
 * Paints the game's large pictures with cairo: field and menu landscapes, the wooden and metal
 * bars, the title art, the map cards and the bird guide. The free functions each add one layer or
 * element to the context, and the ScenePainter methods stack them from back to front, so the order
 * of calls is the order of depth. An outline is often built once and then both stroked and filled
 * through Paint, after which cairo_new_path drops it; left in place, it would become part of the
 * next shape. Scattered items draw from an Rng with a fixed seed, so adding or removing a draw
 * inside a loop shifts everything that generator places afterwards.
 */
#include "tools/assetgen/ScenePainter.h"

#include "tools/assetgen/BirdPainter.h"
#include "tools/assetgen/EffectPainter.h"
#include "tools/assetgen/GameData.h"
#include "tools/assetgen/HudPainter.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/PanelPainter.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

Rgba hx(uint32_t c, double a = 1) { return Rgba::hex(c, a); }

// Fills the full-width band from y0 to y1. Stop offsets are fractions of the band, not of the
// picture: with a band ending at 0.62 h, a stop at 0.45 lands near 0.28 h. Stops carry alpha, so
// the same function also lays translucent haze over finished layers.
void skyGradient(cairo_t* cr, double w, double y0, double y1, std::initializer_list<std::pair<double, Rgba>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.first, s.second.r, s.second.g, s.second.b, s.second.a);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    cairo_fill(cr);
    // The context holds its own reference to the pattern after cairo_set_source, so this releases
    // only the one taken at creation; without it each call would leak a pattern.
    cairo_pattern_destroy(p);
}

// Centres a cloud on (x, y) with s as its unit: the circles reach from 1.35 s left to 1.35 s
// right, up to y - s and down to y + 0.7 s. The gradient below spans exactly that height, so
// moving or resizing a puff means adjusting its ends too.
void cloud(cairo_t* cr, double x, double y, double s, const Rgba& top, const Rgba& bottom) {
    cairo_new_path(cr);
    // Each row is a centre offset in x and y followed by a radius, in units of s.
    const double puffs[][3] = {{-0.9, 0.15, 0.45}, {-0.4, -0.15, 0.6}, {0.25, -0.3, 0.7},
                               {0.85, 0.0, 0.5},   {0.3, 0.2, 0.5},    {-0.3, 0.25, 0.45}};
    for (const auto& p : puffs) {
        // Starts each circle as its own subpath; otherwise cairo_arc would draw a line from the
        // end of the previous circle to the start of this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * M_PI);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, s * 0.12);
    cairo_set_source_rgba(cr, bottom.r * 0.8, bottom.g * 0.8, bottom.b * 0.9, 0.25);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    Paint::fillVertical(cr, y - s, y + s * 0.7, top, bottom);
    cairo_new_path(cr);
}

// A range of hills along y with the given roughness; fills down to the bottom.
void hills(cairo_t* cr, double w, double h, double y, double amp, double waves, double phase, const Rgba& top,
           const Rgba& bottom) {
    // The ridge is sampled at 81 points and the outline closed along h. The sine weights 0.6 and
    // 0.4 add up to 1, so the ridge stays within amp of y and the gradient can start at y - amp.
    // The second sine runs 2.3 times as fast, which keeps the hills from looking like one repeated
    // wave. The h argument is only where the fill stops; it need not be the picture's height.
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 80; ++i) {
        double x = w * i / 80.0;
        double t = x / w * waves * 2 * M_PI + phase;
        cairo_line_to(cr, x, y - amp * (0.6 * std::sin(t) + 0.4 * std::sin(t * 2.3 + 1.1)));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    Paint::fillVertical(cr, y - amp, h, top, bottom);
    cairo_new_path(cr);
}

// Builds a zigzag ridge whose points alternate valley, peak, valley, so peaks hold the odd indices
// and the snow pass relies on that. Peaks rise 0.55 to 1.0 of peak above base and valleys 0.1 to
// 0.35, so a peak always tops its neighbours. The ridge starts and ends 40 outside the picture,
// which keeps its end corners out of sight.
void mountains(cairo_t* cr, double w, double h, double base, double peak, int count, uint64_t seed, const Rgba& top,
               const Rgba& bottom, bool snow) {
    Rng rng(seed);
    std::vector<std::pair<double, double>> pts;
    pts.emplace_back(-40, base);
    double x = -40;
    for (int i = 0; i < count; ++i) {
        double step = w / count;
        // The summit falls in the middle fifth of its step. With w 1000 and count 5 the step is
        // 200, so the first summit lies between x 40 and 80 and the valley after it at 160.
        double px = x + step * rng.range(0.4, 0.6), py = base - peak * rng.range(0.55, 1.0);
        pts.emplace_back(px, py);
        x += step;
        pts.emplace_back(x, base - peak * rng.range(0.1, 0.35));
    }
    pts.emplace_back(w + 40, base);
    cairo_move_to(cr, -40, h);
    for (const auto& p : pts) cairo_line_to(cr, p.first, p.second);
    cairo_line_to(cr, w + 40, h);
    cairo_close_path(cr);
    Paint::fillVertical(cr, base - peak, h, top, bottom);
    cairo_new_path(cr);
    if (snow) {
        // Visits the odd indices only. The bound i + 1 < size keeps the right neighbour valid and
        // leaves out the closing corner, which is also at an odd index but is no peak.
        for (size_t i = 1; i + 1 < pts.size(); i += 2) {
            double px = pts[i].first, py = pts[i].second;
            double lx = pts[i - 1].first, ly = pts[i - 1].second, rx = pts[i + 1].first, ry = pts[i + 1].second;
            // The cap runs 28% of the way down each flank. Its lower edge dips at half that
            // distance across but three quarters of it down, then rises again under the summit,
            // giving a ragged snow line inside the mountain.
            double t = 0.28;
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, px + (rx - px) * t, py + (ry - py) * t);
            cairo_line_to(cr, px + (rx - px) * t * 0.5, py + (ry - py) * t * 0.75);
            cairo_line_to(cr, px, py + (ry - py) * t * 0.6);
            cairo_line_to(cr, px + (lx - px) * t * 0.5, py + (ly - py) * t * 0.75);
            cairo_line_to(cr, px + (lx - px) * t, py + (ly - py) * t);
            cairo_close_path(cr);
            Paint::colour(cr, hx(0xf0f6ff, 0.92));
            cairo_fill(cr);
        }
    }
}

// Takes y as the ground line: the trunk ends 0.05 s below it and the crown tops out 1.42 s above
// it. The crown is painted after the trunk and hides its upper end.
void tree(cairo_t* cr, double x, double y, double s, const Rgba& leaf, const Rgba& trunk) {
    Paint::roundRect(cr, x - s * 0.09, y - s * 0.5, s * 0.18, s * 0.55, s * 0.05);
    Paint::colour(cr, trunk);
    cairo_fill(cr);
    const double blobs[][3] = {{0, -1.0, 0.42}, {-0.32, -0.72, 0.34}, {0.32, -0.74, 0.34}, {0, -0.62, 0.36}};
    for (const auto& b : blobs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + b[0] * s, y + b[1] * s, b[2] * s, 0, 2 * M_PI);
    }
    // Stroked before filling so that the fill covers the inner half of the line and the arcs where
    // the circles overlap. What remains is a single outline around the whole crown.
    Paint::stroke(cr, std::max(2.0, s * 0.04), leaf.shade(-0.55));
    Paint::fillRadial(cr, x - s * 0.2, y - s * 1.1, s * 1.1, leaf.shade(0.3), leaf.shade(-0.25));
    cairo_new_path(cr);
}

// One closed silhouette with its foot at y and tip at y - s. Three tiers end 0.3, 0.6 and 0.9 s
// below the tip, with half-widths 0.18, 0.28 and 0.38 s, each stepping back in to a notch before
// the next begins.
void pine(cairo_t* cr, double x, double y, double s, const Rgba& c) {
    cairo_move_to(cr, x, y - s);
    for (int i = 0; i < 3; ++i) {
        double yy = y - s + s * (i + 1) * 0.3;
        cairo_line_to(cr, x + s * (0.18 + 0.1 * i), yy);
        cairo_line_to(cr, x + s * (0.08 + 0.05 * i), yy);
    }
    cairo_line_to(cr, x + s * 0.05, y);
    cairo_line_to(cr, x - s * 0.05, y);
    // Climbs the left side with the tiers in reverse and the notch before the outer corner, so the
    // outline mirrors the right side without crossing itself.
    for (int i = 2; i >= 0; --i) {
        double yy = y - s + s * (i + 1) * 0.3;
        cairo_line_to(cr, x - s * (0.08 + 0.05 * i), yy);
        cairo_line_to(cr, x - s * (0.18 + 0.1 * i), yy);
    }
    cairo_close_path(cr);
    Paint::colour(cr, c);
    cairo_fill(cr);
}

// Scatters five-petalled flowers between y0 and y1. Size grows with y from 2.5 at y0 to 6.5 at y1,
// so the lower ones look nearer; one halfway down gets 4.5. The division needs y1 to differ from
// y0.
void flowers(cairo_t* cr, double w, double y0, double y1, uint64_t seed, int count) {
    Rng rng(seed);
    const Rgba colours[] = {hx(0xffffff), hx(0xffe14a), hx(0xff7ab0), hx(0xff5a4a), hx(0xb48cff)};
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, w), y = rng.range(y0, y1), s = 2.5 + (y - y0) / (y1 - y0) * 4;
        Rgba c = colours[rng.next() % 5];
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * M_PI / 5;
            cairo_arc(cr, x + std::cos(a) * s, y + std::sin(a) * s, s * 0.75, 0, 2 * M_PI);
            Paint::colour(cr, c);
            cairo_fill(cr);
        }
        cairo_arc(cr, x, y, s * 0.6, 0, 2 * M_PI);
        Paint::colour(cr, hx(0xffb000));
        cairo_fill(cr);
    }
}

// Draws tufts of five blades, sized from 6 at y0 to 16 at y1 to suggest depth, so y0 and y1 must
// differ. Roots stand 0.25 s apart and tips 0.6 s apart, which fans the blades out, and height
// falls from s in the middle to 0.8 s at the sides.
void grassTufts(cairo_t* cr, double w, double y0, double y1, uint64_t seed, int count, const Rgba& c) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, w), y = rng.range(y0, y1), s = 6 + (y - y0) / (y1 - y0) * 10;
        for (int b = -2; b <= 2; ++b) {
            cairo_move_to(cr, x + b * s * 0.25, y);
            Paint::quadTo(cr, x + b * s * 0.3, y - s * 0.6, x + b * s * 0.6, y - s * (1.0 - 0.1 * std::abs(b)));
        }
        Paint::stroke(cr, 2, c);
        cairo_new_path(cr);
    }
}

// Each wedge covers half of its share of the circle, so rays and gaps are equally wide: 16 rays
// sit 22.5 degrees apart and each is 11.25 degrees wide. The wedges go into one path filled once,
// so a translucent colour keeps the same strength throughout. The turn argument rotates the whole
// fan, in radians.
void sunRays(cairo_t* cr, double cx, double cy, double r, int rays, const Rgba& c, double turn) {
    for (int i = 0; i < rays; ++i) {
        double a = turn + i * 2 * M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - M_PI / rays * 0.5) * r, cy + std::sin(a - M_PI / rays * 0.5) * r);
        cairo_line_to(cr, cx + std::cos(a + M_PI / rays * 0.5) * r, cy + std::sin(a + M_PI / rays * 0.5) * r);
        cairo_close_path(cr);
    }
    Paint::colour(cr, c);
    cairo_fill(cr);
}

// Layers run from sky to sun, clouds, far ridge, middle ridge with trees, and near ridge with
// grass and flowers. Ridge heights at 0.7, 0.78 and 0.88 h leave a strip of each layer showing;
// tufts and flowers come last because the near ridge would cover them.
void dayMeadow(cairo_t* cr, double w, double h) {
    skyGradient(cr, w, 0, h, {{0, hx(0x3fa8f0)}, {0.55, hx(0x8fd8ff)}, {0.75, hx(0xd8f4ff)}, {1, hx(0xd8f4ff)}});
    // The sun stays clear of the top bar's corners.
    sunRays(cr, w * 0.42, h * 0.16, w * 0.7, 16, hx(0xffffff, 0.08), 0.1);
    Paint::glow(cr, w * 0.42, h * 0.16, h * 0.3, hx(0xfff8c0, 0.8));
    cairo_arc(cr, w * 0.42, h * 0.16, h * 0.075, 0, 2 * M_PI);
    Paint::fillRadial(cr, w * 0.41, h * 0.14, h * 0.09, hx(0xfffbe0), hx(0xffd84a));
    cairo_new_path(cr);
    cloud(cr, w * 0.33, h * 0.14, 38, hx(0xffffff), hx(0xdcefff));
    cloud(cr, w * 0.72, h * 0.09, 46, hx(0xffffff), hx(0xdcefff));
    cloud(cr, w * 0.92, h * 0.3, 30, hx(0xffffff, 0.9), hx(0xdcefff, 0.9));
    cloud(cr, w * 0.55, h * 0.36, 26, hx(0xffffff, 0.8), hx(0xdcefff, 0.8));
    cloud(cr, w * 0.1, h * 0.42, 24, hx(0xffffff, 0.8), hx(0xdcefff, 0.8));
    hills(cr, w, h, h * 0.7, 30, 2.2, 0.5, hx(0x9fd8c0), hx(0x7fc0a8));
    hills(cr, w, h, h * 0.78, 26, 1.6, 2.0, hx(0x8fdc5a), hx(0x5aba3a));
    // The remainders of i break up the even spacing: odd trees move 30 to the right, while the
    // ground line drops by 0, 6 or 12 as the size goes through 34, 42 and 50, so lower trees are
    // also larger.
    for (int i = 0; i < 7; ++i)
        tree(cr, w * (0.04 + 0.15 * i) + (i % 2) * 30, h * 0.8 + (i % 3) * 6, 34 + (i % 3) * 8, hx(0x3fae3a),
             hx(0x7a4a26));
    hills(cr, w, h, h * 0.88, 14, 1.1, 4.0, hx(0x7ad84a), hx(0x4aa82a));
    grassTufts(cr, w, h * 0.87, h, 11, 60, hx(0x2f8a1f, 0.8));
    flowers(cr, w, h * 0.88, h * 0.99, 12, 70);
}

void sunsetLake(cairo_t* cr, double w, double h) {
    double horizon = h * 0.62;
    skyGradient(cr, w, 0, horizon, {{0, hx(0x5a3aa0)}, {0.45, hx(0xe86a9a)}, {0.8, hx(0xff9a5a)}, {1, hx(0xffd27a)}});
    Paint::glow(cr, w * 0.62, horizon, h * 0.45, hx(0xffe8a0, 0.7));
    // The sun's centre lies 6 below the horizon, and the clip leaves only the part above the
    // waterline. The save and restore pair lifts the clip again for everything painted afterwards.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, horizon);
    cairo_clip(cr);
    cairo_arc(cr, w * 0.62, horizon + 6, h * 0.12, 0, 2 * M_PI);
    Paint::fillVertical(cr, horizon - h * 0.12, horizon, hx(0xfff6c0), hx(0xff8a3a));
    cairo_new_path(cr);
    cairo_restore(cr);
    cloud(cr, w * 0.2, h * 0.16, 34, hx(0xffc8d8, 0.9), hx(0xc86aa0, 0.9));
    cloud(cr, w * 0.82, h * 0.12, 40, hx(0xffc8d8, 0.9), hx(0xc86aa0, 0.9));
    cloud(cr, w * 0.45, h * 0.3, 24, hx(0xffd8b8, 0.85), hx(0xe88a8a, 0.85));
    // Passing the horizon as the bottom keeps the far shore off the water. The ridge ranges from
    // 30 above the horizon to 18 below it, and the lake painted next covers the part that dips
    // under, so these two steps cannot be swapped.
    hills(cr, w, horizon, horizon - 6, 24, 1.4, 1.0, hx(0x7a4a8a), hx(0x8a5a90));
    // Lake with the sun's reflection.
    skyGradient(cr, w, horizon, h, {{0, hx(0xf08a6a)}, {0.3, hx(0xb05a8a)}, {1, hx(0x3a3a8a)}});
    Rng rng(31);
    for (int i = 0; i < 40; ++i) {
        // The power 1.6 pulls the glints toward the horizon: a draw of 0.5 becomes about 0.33 of
        // the lake's depth. Then spread, near 0 at the horizon and near 1 at the bottom, makes the
        // streaks longer, thicker, fainter and more widely strewn as they come nearer.
        double y = horizon + 4 + std::pow(rng.unit(), 1.6) * (h - horizon);
        double spread = (y - horizon) / (h - horizon);
        double x = w * 0.62 + rng.range(-1, 1) * (40 + spread * 160);
        double len = 20 + spread * 60;
        cairo_move_to(cr, x - len / 2, y);
        cairo_line_to(cr, x + len / 2, y);
        Paint::stroke(cr, 2 + spread * 2, hx(0xffe8a0, 0.6 - spread * 0.3));
        cairo_new_path(cr);
    }
    // Reeds at both shores.
    for (int side = 0; side < 2; ++side) {
        // Each shore has its own seed, so the two banks are not copies of each other. Reed tops
        // stay between 0.66 and 0.8 h, below the horizon at 0.62 h, so they stand against the
        // water and not the sky.
        Rng r2(40 + side);
        for (int i = 0; i < 18; ++i) {
            double x = side == 0 ? r2.range(0, w * 0.16) : r2.range(w * 0.85, w);
            double top = h * r2.range(0.66, 0.8);
            cairo_move_to(cr, x, h);
            Paint::quadTo(cr, x + r2.range(-8, 8), (top + h) / 2, x + r2.range(-14, 14), top);
            Paint::stroke(cr, 3, hx(0x2a1a3a));
            cairo_new_path(cr);
            // Every third reed gets a head, which makes six on each side.
            if (i % 3 == 0) {
                Paint::roundRect(cr, x - 4, top + 4, 8, 22, 4);
                Paint::colour(cr, hx(0x5a2a1a));
                cairo_fill(cr);
            }
        }
    }
}

void nightMountains(cairo_t* cr, double w, double h) {
    skyGradient(cr, w, 0, h, {{0, hx(0x0c1440)}, {0.5, hx(0x23358a)}, {0.8, hx(0x4a62b0)}, {1, hx(0x4a62b0)}});
    Rng rng(9);
    for (int i = 0; i < 140; ++i) {
        // Raising the draw to 1.5 crowds the stars toward the top, and none falls below 0.6 h.
        // About one in eight becomes a four-pointed sparkle; the others are dots whose brightness
        // takes one further draw.
        double x = rng.range(0, w), y = std::pow(rng.unit(), 1.5) * h * 0.6, s = rng.range(0.6, 2.2);
        if (rng.unit() < 0.12) {
            Paint::star(cr, x, y, s * 3, s * 0.8, 4);
            Paint::colour(cr, hx(0xffffff, 0.95));
            cairo_fill(cr);
        } else {
            cairo_arc(cr, x, y, s, 0, 2 * M_PI);
            Paint::colour(cr, hx(0xffffff, rng.range(0.4, 0.95)));
            cairo_fill(cr);
        }
    }
    Paint::glow(cr, w * 0.8, h * 0.17, h * 0.3, hx(0xc8dcff, 0.5));
    cairo_arc(cr, w * 0.8, h * 0.17, h * 0.08, 0, 2 * M_PI);
    Paint::fillRadial(cr, w * 0.79, h * 0.15, h * 0.1, hx(0xffffff), hx(0xdfe6ff));
    cairo_new_path(cr);
    // Offsets are fractions of h in both directions, like the moon's radius, so the spots keep
    // their place on the disc at any picture width. The farthest spot edge is about 0.05 h from
    // the centre, well inside the 0.08 h disc.
    for (const auto& c : {std::pair<double, double>{0.02, 0.03}, {-0.025, -0.02}, {0.01, -0.035}}) {
        cairo_arc(cr, w * 0.8 + c.first * h, h * 0.17 + c.second * h, h * 0.014, 0, 2 * M_PI);
        Paint::colour(cr, hx(0xb8c4e8, 0.6));
        cairo_fill(cr);
    }
    cloud(cr, w * 0.25, h * 0.2, 30, hx(0x8a9ad8, 0.5), hx(0x4a5aa0, 0.5));
    cloud(cr, w * 0.6, h * 0.32, 24, hx(0x8a9ad8, 0.4), hx(0x4a5aa0, 0.4));
    mountains(cr, w, h, h * 0.78, h * 0.42, 5, 3, hx(0x4a5ab0), hx(0x2a3a80), true);
    mountains(cr, w, h, h * 0.86, h * 0.3, 7, 5, hx(0x2f3f8a), hx(0x1c2860), true);
    // A band of mist whose alpha rises from 0 to 0.18 and falls back to 0, so neither edge shows.
    // It goes over both ranges but before the pines, which keeps the foreground dark and crisp.
    skyGradient(cr, w, h * 0.72, h * 0.9, {{0, hx(0x9ab0ff, 0)}, {0.6, hx(0x9ab0ff, 0.18)}, {1, hx(0x9ab0ff, 0)}});
    Rng r2(17);
    // Some pines start beyond the side edges so the row does not stop short of them. The dark hill
    // painted afterwards covers the feet of those planted lowest.
    for (int i = 0; i < 26; ++i)
        pine(cr, r2.range(-10, w + 10), h * r2.range(0.93, 1.02), r2.range(50, 90), hx(0x101a40));
    hills(cr, w, h, h * 0.97, 8, 1.3, 0.3, hx(0x0c1434), hx(0x080e28));
}

}  // namespace

void ScenePainter::menuBackground(cairo_t* cr, double w, double h) {
    skyGradient(cr, w, 0, h, {{0, hx(0x2f9be8)}, {0.6, hx(0x8fd8ff)}, {1, hx(0xcff2ff)}});
    sunRays(cr, w * 0.5, h * 0.4, w, 20, hx(0xffffff, 0.1), 0);
    Paint::glow(cr, w * 0.5, h * 0.38, h * 0.55, hx(0xfffbe0, 0.6));
    cloud(cr, w * 0.12, h * 0.18, 44, hx(0xffffff), hx(0xdcefff));
    cloud(cr, w * 0.88, h * 0.14, 50, hx(0xffffff), hx(0xdcefff));
    cloud(cr, w * 0.72, h * 0.42, 28, hx(0xffffff, 0.85), hx(0xdcefff, 0.85));
    cloud(cr, w * 0.26, h * 0.46, 30, hx(0xffffff, 0.85), hx(0xdcefff, 0.85));
    hills(cr, w, h, h * 0.74, 34, 1.8, 1.2, hx(0x9fdcc0), hx(0x7fc4a8));
    hills(cr, w, h, h * 0.84, 28, 1.3, 3.1, hx(0x92de5a), hx(0x58b83a));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i) {
            // Mirrors the three trees of one side on the other. Going inward they shrink from 70
            // to 58 to 46 and stand 0.03 h higher each time, so the two rows seem to recede toward
            // the middle.
            double x = side == 0 ? 40 + i * 70 : w - 40 - i * 70;
            tree(cr, x, h * (0.9 - 0.03 * i), 70 - i * 12, hx(0x3aa83a), hx(0x7a4a26));
        }
    hills(cr, w, h, h * 0.93, 10, 1.0, 0.0, hx(0x7ad84a), hx(0x4aa82a));
    grassTufts(cr, w, h * 0.92, h, 21, 50, hx(0x2f8a1f, 0.8));
    flowers(cr, w, h * 0.93, h * 0.995, 22, 50);
}

// Any map number other than 0 or 1, negative ones included, gets the night mountains, so a new map
// needs its own case before the default.
void ScenePainter::fieldBackground(cairo_t* cr, double w, double h, int map) {
    switch (map) {
        case 0: dayMeadow(cr, w, h); break;
        case 1: sunsetLake(cr, w, h); break;
        default: nightMountains(cr, w, h); break;
    }
}

void ScenePainter::fieldBottomBar(cairo_t* cr, double w, double h) {
    // A console along the bottom edge with a raised dais for the cannon in the middle.
    double top = h - 56;
    cairo_move_to(cr, 0, top);
    // The side parts lie 56 above the bottom whatever the height, and the dais rises between 150
    // left and right of the centre to a flat top 100 wide. That top sits at y 4, so the 4 wide
    // outline fits within the picture.
    cairo_line_to(cr, w * 0.5 - 150, top);
    cairo_curve_to(cr, w * 0.5 - 110, top, w * 0.5 - 100, 4, w * 0.5 - 50, 4);
    cairo_line_to(cr, w * 0.5 + 50, 4);
    cairo_curve_to(cr, w * 0.5 + 100, 4, w * 0.5 + 110, top, w * 0.5 + 150, top);
    cairo_line_to(cr, w, top);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    Paint::fillVertical(cr, 0, h, hx(0x2c4f86), hx(0x0d1f40));
    Paint::stroke(cr, 4, hx(0x0a1630));
    cairo_new_path(cr);
    // Gold trim along the top edge.
    cairo_move_to(cr, 0, top + 3);
    // Follows the outline 3 lower, with the inner curve points moved by 2 to keep the gap even on
    // the slopes. The path stays open, so stroking it adds no line along the sides or bottom.
    cairo_line_to(cr, w * 0.5 - 150, top + 3);
    cairo_curve_to(cr, w * 0.5 - 112, top + 3, w * 0.5 - 102, 7, w * 0.5 - 50, 7);
    cairo_line_to(cr, w * 0.5 + 50, 7);
    cairo_curve_to(cr, w * 0.5 + 102, 7, w * 0.5 + 112, top + 3, w * 0.5 + 150, top + 3);
    cairo_line_to(cr, w, top + 3);
    Paint::stroke(cr, 4, hx(0xffc83a));
    cairo_new_path(cr);
    // Recessed panels under the gold counter and the power bar (centred at 0.76171875 of the
    // width), each a little wider than what it holds.
    // The power bar's badge reaches 30 left of its fill, its trough 10 right of it.
    const double fillLeft = w * 0.76171875 - HudPainter::kPowerFillWidth / 2.0;
    // The last 6 on either side is the margin between the contents and the recess, making the
    // recess 52 wider than the power fill. Both ends derive from HudPainter::kPowerFillWidth, so
    // the recess follows a change there.
    const double powerLeft = fillLeft - 30 - 6;
    const double powerRight = fillLeft + HudPainter::kPowerFillWidth + 10 + 6;
    // Each pair is a left edge and a width, not two edges: the first recess runs from 140 to 390.
    // Both are 38 high and end 6 above the bottom.
    for (const auto& r : {std::pair<double, double>{140, 250}, {powerLeft, powerRight - powerLeft}}) {
        Paint::roundRect(cr, r.first, top + 12, r.second, h - top - 18, 10);
        Paint::colour(cr, hx(0x06122a, 0.45));
        cairo_fill(cr);
    }
    // Dais ring.
    Paint::ellipse(cr, w * 0.5, h * 0.62, 92, 30);
    Paint::fillVertical(cr, h * 0.3, h, hx(0x4a78c0), hx(0x1a3466));
    Paint::stroke(cr, 3, hx(0xffc83a));
    cairo_new_path(cr);
    for (int i = 0; i < 2; ++i) {
        double x = i == 0 ? 12 : w - 12;
        cairo_arc(cr, x, top + 24, 5, 0, 2 * M_PI);
        Paint::colour(cr, hx(0xffc83a));
        cairo_fill(cr);
    }
}

// The board starts at y 10 to leave headroom for the grass, which is painted last so that its
// roots overlap the board's top edge.
void ScenePainter::menuBottomBar(cairo_t* cr, double w, double h) {
    Paint::roundRect(cr, 0, 10, w, h - 10, 24);
    Paint::fillVertical(cr, 10, h, hx(0xb8763a), hx(0x6a3a16));
    Paint::stroke(cr, 4, hx(0x3a1c06));
    cairo_new_path(cr);
    for (double y = 30; y < h; y += 24) {
        cairo_move_to(cr, 10, y);
        cairo_line_to(cr, w - 10, y);
    }
    Paint::stroke(cr, 2, hx(0x4a2408, 0.5));
    cairo_new_path(cr);
    // Grass fringe over the top edge.
    Rng rng(4);
    // Blades are 10 wide and set 9 apart, so their bases overlap into an unbroken fringe. They
    // rise 10 to 20 from y 16, so the tallest are cut off by the picture's top. All go into one
    // path, so a single gradient colours the fringe evenly.
    for (double x = 6; x < w; x += 9) {
        double s = rng.range(10, 20);
        cairo_move_to(cr, x - 5, 16);
        cairo_line_to(cr, x + rng.range(-3, 3), 16 - s);
        cairo_line_to(cr, x + 5, 16);
        cairo_close_path(cr);
    }
    Paint::fillVertical(cr, 0, 18, hx(0x8fe05a), hx(0x3f9a2a));
    cairo_new_path(cr);
}

// The bar is 0.62 h deep at the sides and swells in the middle to h - 4, which leaves room for the
// outline. The lighter trim is a separate open path that keeps 8 above the lower edge at the sides
// and in the middle, so a change to one curve calls for the same in the other.
void ScenePainter::roomTopBar(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h * 0.62);
    cairo_curve_to(cr, w * 0.7, h * 0.62, w * 0.66, h - 4, w * 0.5, h - 4);
    cairo_curve_to(cr, w * 0.34, h - 4, w * 0.3, h * 0.62, 0, h * 0.62);
    cairo_close_path(cr);
    Paint::fillVertical(cr, 0, h, hx(0xc8803a), hx(0x7a3e12));
    Paint::stroke(cr, 4, hx(0x3a1c06));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h * 0.62 - 8);
    cairo_line_to(cr, w * 0.3, h * 0.62 - 8);
    cairo_curve_to(cr, w * 0.33, h * 0.62 - 8, w * 0.35, h - 12, w * 0.5, h - 12);
    cairo_curve_to(cr, w * 0.65, h - 12, w * 0.67, h * 0.62 - 8, w * 0.7, h * 0.62 - 8);
    cairo_line_to(cr, w, h * 0.62 - 8);
    Paint::stroke(cr, 3, hx(0xffd27a));
    cairo_new_path(cr);
}

void ScenePainter::title(cairo_t* cr, double w, double h, Lang lang) {
    // The art sits in the upper middle: the picture is shown scaled from its centre and its lower
    // part lies behind the start button.
    double cx = w * 0.455;
    // The blinking eyes are laid on at a fixed place per language, lower on the Chinese title.
    double bannerTop = lang == Lang::Zh ? h * 0.56 : h * 0.5, bannerH = h * 0.2;
    // Mascot: a round bird in a hunter's cap peeking over the banner (the eyes are a separate,
    // blinking picture laid over it).
    double my = lang == Lang::Zh ? h * 0.49 : h * 0.43, mr = h * 0.2;
    // The bird is painted before the banner, which hides its lower part. In both layouts its
    // centre is 0.07 h above bannerTop, so the two heights must be changed together to keep the
    // same amount showing.
    Paint::glow(cr, cx, my, mr * 1.6, hx(0xfff6c0, 0.7));
    cairo_arc(cr, cx, my, mr, 0, 2 * M_PI);
    Paint::stroke(cr, 7, hx(0x3a1c06));
    Paint::fillRadial(cr, cx - mr * 0.3, my - mr * 0.4, mr * 1.5, hx(0xffe27a), hx(0xff9a1a));
    cairo_new_path(cr);
    Paint::ellipse(cr, cx, my + mr * 0.45, mr * 0.62, mr * 0.42);
    Paint::colour(cr, hx(0xfff4d8));
    cairo_fill(cr);
    // Beak under the eyes.
    double eyeY = lang == Lang::Zh ? h * 0.45 : h * 0.403;
    // Beak and cheeks are measured from eyeY and not from the bird's centre, because the eyes sit
    // 0.04 h above that centre on the Chinese title but 0.027 h on the other. Tied to the eyes,
    // the face keeps its proportions in both.
    cairo_move_to(cr, cx - mr * 0.22, eyeY + mr * 0.28);
    cairo_line_to(cr, cx + mr * 0.22, eyeY + mr * 0.28);
    cairo_line_to(cr, cx, eyeY + mr * 0.62);
    cairo_close_path(cr);
    Paint::stroke(cr, 4, hx(0x3a1c06));
    Paint::fillVertical(cr, eyeY, eyeY + mr * 0.6, hx(0xffb03a), hx(0xe8601a));
    cairo_new_path(cr);
    for (int s = -1; s <= 1; s += 2) {
        Paint::ellipse(cr, cx + s * mr * 0.62, eyeY + mr * 0.35, mr * 0.16, mr * 0.1);
        Paint::colour(cr, hx(0xff5a5a, 0.5));
        cairo_fill(cr);
    }
    // Hunter's cap.
    cairo_arc(cr, cx, my - mr * 0.55, mr * 0.62, M_PI * 1.02, M_PI * 1.98);
    // With y growing downward, the arc from 1.02 to 1.98 pi passes over the top, and closing it
    // draws the cap's straight lower edge.
    cairo_close_path(cr);
    Paint::stroke(cr, 6, hx(0x3a1c06));
    Paint::fillVertical(cr, my - mr * 1.2, my - mr * 0.5, hx(0x6fd05a), hx(0x2f8a2a));
    cairo_new_path(cr);
    Paint::ellipse(cr, cx + mr * 0.45, my - mr * 0.6, mr * 0.5, mr * 0.12);
    Paint::stroke(cr, 5, hx(0x3a1c06));
    Paint::colour(cr, hx(0x3f9a2a));
    cairo_fill(cr);
    Paint::star(cr, cx, my - mr * 0.85, mr * 0.16, mr * 0.07, 5);
    Paint::colour(cr, hx(0xffe14a));
    cairo_fill(cr);

    // Banner with the name.
    cairo_move_to(cr, w * 0.03, bannerTop + bannerH * 0.1);
    // The control points lie above the ends, so the top edge arches upward, and the bottom edge
    // bends the same way to give an even ribbon. The banner is centred on the picture, while the
    // bird sits slightly left at 0.455 w.
    cairo_curve_to(cr, w * 0.3, bannerTop - bannerH * 0.15, w * 0.7, bannerTop - bannerH * 0.15, w * 0.97,
                   bannerTop + bannerH * 0.1);
    cairo_line_to(cr, w * 0.95, bannerTop + bannerH);
    cairo_curve_to(cr, w * 0.7, bannerTop + bannerH * 0.75, w * 0.3, bannerTop + bannerH * 0.75, w * 0.05,
                   bannerTop + bannerH);
    cairo_close_path(cr);
    Paint::stroke(cr, 8, hx(0x3a1c06));
    Paint::fillVertical(cr, bannerTop, bannerTop + bannerH, hx(0x4fb8ff), hx(0x1a5ab8));
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.06, bannerTop + bannerH * 0.16);
    cairo_curve_to(cr, w * 0.3, bannerTop - bannerH * 0.04, w * 0.7, bannerTop - bannerH * 0.04, w * 0.94,
                   bannerTop + bannerH * 0.16);
    Paint::stroke(cr, 4, hx(0xbfe8ff, 0.8));
    cairo_new_path(cr);
    Text::Style t;
    t.top = hx(0xfffbd0);
    t.bottom = hx(0xffb000);
    t.outline = hx(0x5a1e00);
    t.outlineWidth = 0.11;
    t.shadow = 0.07;
    // Every language other than Chinese gets the Latin lettering, matching the positions chosen
    // above.
    const char* name = lang == Lang::Zh ? "捕鸟达人" : "FOWL NET";
    Text::drawFitted(cr, name, w * 0.08, bannerTop - bannerH * 0.02, w * 0.84, bannerH * 0.85, bannerH * 0.78, t);
    // Sub-line of sparkles.
    for (int i = 0; i < 5; ++i) {
        Paint::star(cr, w * (0.2 + i * 0.15), bannerTop + bannerH * 1.08, 7, 2, 4);
        Paint::colour(cr, hx(0xffffff, 0.9));
        cairo_fill(cr);
    }
}

void ScenePainter::titleWing(cairo_t* cr, double w, double h, int frame, int frames) {
    // A white-and-gold wing hinged at its lower left; the cycle lifts and lowers it.
    double a = 0.15 * std::sin(2 * M_PI * frame / std::max(frames, 1));
    cairo_save(cr);
    cairo_translate(cr, w * 0.14, h * 0.86);
    // Feathers are painted from the lowest and shortest (i 4, 0.5 w) to the highest and longest (i
    // 0, 0.78 w), each overlapping the one before. Negative angles point up. The swing is weighted
    // by 1.4 - t, so at its peak of 0.15 the top feather turns 0.21 radians and the lowest 0.06,
    // which opens and closes the fan.
    for (int i = 4; i >= 0; --i) {
        double t = i / 4.0;
        double ang = -1.15 + t * 0.95 + a * (1.4 - t);
        double len = w * (0.5 + 0.28 * (1 - t));
        double ca = std::cos(ang), sa = std::sin(ang);
        // (px, py) is the unit vector across the feather and wd its half-width at the root; one
        // curve runs out along one edge to the tip and the next returns along the other.
        double px = -sa, py = ca, wd = h * 0.085;
        cairo_move_to(cr, px * wd, py * wd);
        cairo_curve_to(cr, ca * len * 0.5 + px * wd * 1.2, sa * len * 0.5 + py * wd * 1.2, ca * len * 0.9,
                       sa * len * 0.9, ca * len, sa * len);
        cairo_curve_to(cr, ca * len * 0.9 - px * wd * 0.4, sa * len * 0.9 - py * wd * 0.4, ca * len * 0.5 - px * wd,
                       sa * len * 0.5 - py * wd, -px * wd, -py * wd);
        cairo_close_path(cr);
        Paint::stroke(cr, 4, hx(0x3a1c06));
        Paint::fillVertical(cr, -h * 0.8, 0, hx(0xffffff), hx(0xcfe6ff));
        cairo_new_path(cr);
    }
    // Coordinates are still relative to the hinge at (0.14 w, 0.86 h). Painted last, this shoulder
    // covers the roots where the feathers meet.
    Paint::ellipse(cr, w * 0.08, -h * 0.1, w * 0.14, h * 0.12);
    Paint::stroke(cr, 4, hx(0x3a1c06));
    Paint::fillVertical(cr, -h * 0.25, 0, hx(0xfff2a0), hx(0xffb000));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void ScenePainter::titleEyes(cairo_t* cr, double w, double h, int frame) {
    // Frame 0 is open, frame 1 half shut and any other closed. The 0.08 is never used as a scale:
    // it only falls below the 0.1 test, which selects the single curved line of a shut lid.
    double open = frame == 0 ? 1.0 : frame == 1 ? 0.45 : 0.08;
    for (int s = -1; s <= 1; s += 2) {
        double ex = w / 2 + s * w * 0.24, ey = h / 2, rx = w * 0.2, ry = h * 0.44;
        if (open > 0.1) {
            Paint::ellipse(cr, ex, ey, rx, ry * open);
            Paint::stroke(cr, 4, hx(0x3a1c06));
            Paint::colour(cr, hx(0xffffff));
            cairo_fill(cr);
            cairo_save(cr);
            // cairo_fill has discarded the ellipse, so it is built again as a clip. The pupil
            // keeps its full size when the eye is half shut, and the clip cuts it off at the lids
            // instead of squashing it.
            Paint::ellipse(cr, ex, ey, rx, ry * open);
            cairo_clip(cr);
            cairo_arc(cr, ex + s * rx * 0.1, ey + ry * 0.1, rx * 0.62, 0, 2 * M_PI);
            Paint::colour(cr, hx(0x1a120c));
            cairo_fill(cr);
            cairo_arc(cr, ex + s * rx * 0.1 - rx * 0.22, ey - ry * 0.15, rx * 0.22, 0, 2 * M_PI);
            Paint::colour(cr, hx(0xffffff));
            cairo_fill(cr);
            cairo_restore(cr);
        } else {
            cairo_move_to(cr, ex - rx, ey);
            cairo_curve_to(cr, ex - rx * 0.4, ey + ry * 0.35, ex + rx * 0.4, ey + ry * 0.35, ex + rx, ey);
            Paint::stroke(cr, 5, hx(0x3a1c06));
            cairo_new_path(cr);
        }
    }
}

void ScenePainter::titleGold(cairo_t* cr, double w, double h, int index) {
    double cx = w / 2, cy = h / 2;
    if (index == 0) {
        // A gold coin stamped with a bird.
        EffectPainter::coin(cr, w, h, 0, 5);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        double s = std::min(w, h) * 0.22;
        // The bird is outlined in units of s around the coin's centre, with s taken from the
        // shorter side so that it stays in proportion on a picture that is not square.
        cairo_move_to(cr, -s, 0);
        cairo_curve_to(cr, -s * 0.4, -s * 0.9, s * 0.2, -s * 0.2, 0, 0);
        cairo_curve_to(cr, s * 0.2, -s * 0.2, s * 0.6, -s * 0.9, s, -s * 0.1);
        cairo_curve_to(cr, s * 0.5, s * 0.5, -s * 0.5, s * 0.5, -s, 0);
        cairo_close_path(cr);
        Paint::colour(cr, hx(0xb86a00));
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        Paint::glow(cr, cx, cy, std::min(w, h) * 0.5, hx(0xfff3a0, 0.7));
        Paint::star(cr, cx, cy, std::min(w, h) * 0.44, std::min(w, h) * 0.2, 5);
        Paint::stroke(cr, 5, hx(0x6b3a00));
        Paint::fillVertical(cr, 0, h, hx(0xfff8c0), hx(0xffa800));
        cairo_new_path(cr);
        Paint::star(cr, cx - 4, cy - 6, std::min(w, h) * 0.16, std::min(w, h) * 0.07, 5);
        Paint::colour(cr, hx(0xffffff, 0.7));
        cairo_fill(cr);
    }
}

void ScenePainter::mapFrame(cairo_t* cr, double w, double h) {
    // A golden frame whose inside (20 in from every edge) stays clear for the sliding cards.
    cairo_save(cr);
    // With the even-odd rule the inner rectangle in the same path becomes a hole, so only a ring
    // is filled. The gold ring from 4 to 17 leaves a dark rim of 4 outside and 3 inside. The rule
    // is undone by cairo_restore, so the later fills use the default again.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Paint::roundRect(cr, 0, 0, w, h, 30);
    Paint::roundRect(cr, 20, 20, w - 40, h - 40, 16);
    Paint::colour(cr, hx(0x5a2d0c));
    cairo_fill(cr);
    Paint::roundRect(cr, 4, 4, w - 8, h - 8, 27);
    Paint::roundRect(cr, 17, 17, w - 34, h - 34, 18);
    Paint::fillVertical(cr, 0, h, hx(0xffe27a), hx(0xd9801c));
    cairo_new_path(cr);
    cairo_restore(cr);
    Paint::roundRect(cr, 9, 9, w - 18, h - 18, 22);
    Paint::stroke(cr, 2, hx(0xfff6c0, 0.8));
    cairo_new_path(cr);
    for (const auto& c : {std::pair<double, double>{14, 14}, {w - 14, 14}, {14, h - 14}, {w - 14, h - 14}}) {
        Paint::star(cr, c.first, c.second, 13, 6, 4);
        Paint::stroke(cr, 2, hx(0x5a2d0c));
        Paint::colour(cr, hx(0xfff3a0));
        cairo_fill(cr);
    }
}

// Card 0 shows a question mark on a starry sky; cards 1 to 3 preview maps 0 to 2. Higher numbers
// are not allowed: fieldBackground would accept them, but the table of birds has only three rows.
void ScenePainter::mapCard(cairo_t* cr, double w, double h, int card) {
    cairo_save(cr);
    Paint::roundRect(cr, 0, 0, w, h, 16);
    cairo_clip(cr);
    if (card == 0) {
        skyGradient(cr, w, 0, h, {{0, hx(0x3a2a7a)}, {1, hx(0x8a4ab8)}});
        Rng rng(55);
        for (int i = 0; i < 60; ++i) {
            cairo_arc(cr, rng.range(0, w), rng.range(0, h), rng.range(1, 2.5), 0, 2 * M_PI);
            Paint::colour(cr, hx(0xffffff, rng.range(0.3, 0.9)));
            cairo_fill(cr);
        }
        cloud(cr, w * 0.25, h * 0.55, 40, hx(0xd8c8ff, 0.6), hx(0x8a6ad8, 0.6));
        cloud(cr, w * 0.75, h * 0.45, 48, hx(0xd8c8ff, 0.6), hx(0x8a6ad8, 0.6));
        Text::Style t;
        t.top = hx(0xffffff);
        t.bottom = hx(0xd8c8ff);
        t.outline = hx(0x2a1a5a);
        t.outlineWidth = 0.1;
        Text::draw(cr, "?", w / 2, h * 0.5, h * 0.3, t);
    } else {
        // The landscapes use fixed sizes for clouds, trees and line widths, so the field is
        // painted as if at 1136 by 640 and scaled down as a whole. Painting it directly at card
        // size would leave those details far too large.
        cairo_scale(cr, w / 1136.0, h / 640.0);
        fieldBackground(cr, 1136, 640, card - 1);
        // Resets the whole transform, not just the scaling above, so the birds below are placed in
        // the context's base coordinates and the card expects a context with no transform of its
        // own. The rounded clip is unaffected and still applies.
        cairo_identity_matrix(cr);
        // Three birds of the map cross the card.
        const int kinds[3][3] = {{0, 4, 9}, {12, 13, 6}, {16, 17, 18}};
        for (int i = 0; i < 3; ++i) {
            int k = kinds[card - 1][i];
            int bw, bh;
            BirdPainter::size(k, bw, bh);
            double s = 0.75 * (i == 2 ? 0.9 : 0.7);
            cairo_save(cr);
            // Read from the last transform back: the bird is moved so its middle is at the origin,
            // scaled, turned a quarter turn less about 14 degrees, then put in place. In any other
            // order it would swing around its corner. The third bird is scaled by 0.675 and the
            // others by 0.525.
            cairo_translate(cr, w * (0.25 + 0.27 * i), h * (0.42 - 0.05 * (i % 2)));
            cairo_rotate(cr, M_PI / 2 - 0.25);
            cairo_scale(cr, s, s);
            cairo_translate(cr, -bw / 2.0, -bh / 2.0);
            BirdPainter::bird(cr, bw, bh, k, BirdPainter::Glide, 0, 4);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
    Paint::roundRect(cr, 2, 2, w - 4, h - 4, 15);
    Paint::stroke(cr, 4, hx(0x5a2d0c));
    cairo_new_path(cr);
}

void ScenePainter::birdGuide(cairo_t* cr, double w, double h) {
    PanelPainter::frame(cr, 0, 0, w, h, Rgba::hex(0xfff6dc));
    // Heading without words: a small bird, an arrow, a big bird, a heap of gold.
    {
        double y = 50;
        // Draws a bird centred on x, on the heading's line at y. The span is the picture's width
        // before the quarter turn, so on the panel it measures the height: a picture 60 wide with
        // span 30 is drawn at half size.
        auto birdAt = [&](int kind, double x, double span) {
            int bw, bh;
            BirdPainter::size(kind, bw, bh);
            double s = span / bw;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, M_PI / 2);
            cairo_scale(cr, s, s);
            cairo_translate(cr, -bw / 2.0, -bh / 2.0);
            BirdPainter::bird(cr, bw, bh, kind, BirdPainter::Glide, 0, 4);
            cairo_restore(cr);
        };
        birdAt(0, w * 0.3, 30);
        cairo_move_to(cr, w * 0.36, y);
        // The shaft ends at 0.5 w, inside the head that starts at 0.49 w, so no gap shows between
        // them.
        cairo_line_to(cr, w * 0.5, y);
        Paint::stroke(cr, 8, hx(0x8a4a16));
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.52, y);
        cairo_line_to(cr, w * 0.49, y - 12);
        cairo_line_to(cr, w * 0.49, y + 12);
        cairo_close_path(cr);
        Paint::colour(cr, hx(0x8a4a16));
        cairo_fill(cr);
        birdAt(9, w * 0.6, 58);
        cairo_save(cr);
        cairo_translate(cr, w * 0.68, y - 26);
        EffectPainter::goldPile(cr, 72, 52);
        cairo_restore(cr);
    }
    // Indexed by bird kind, so kBirdKinds must not exceed the 20 entries here or the 20 cells of
    // the grid. A value also sets the drawn size: 100 fills the space available, while 1 gives 0.6
    // + 0.4 * 0.1, or 0.64 of it.
    const int values[20] = {1, 2, 2, 4, 7, 10, 20, 30, 40, 100, 90, 100, 50, 60, 70, 70, 60, 70, 80, 100};
    int cols = 10, rows = 2;
    double cw = (w - 60) / cols, ch = (h - 110) / rows;
    for (int k = 0; k < gamedata::kBirdKinds; ++k) {
        int col = k % cols, row = k / cols;
        double x = 30 + col * cw, y = 84 + row * ch;
        Paint::roundRect(cr, x + 4, y + 4, cw - 8, ch - 8, 12);
        Paint::colour(cr, hx(0x6fb8ef, 0.25));
        cairo_fill(cr);
        int bw, bh;
        BirdPainter::size(k, bw, bh);
        // Bigger kinds are drawn bigger, so the guide reads "more gold for bigger birds".
        double s = std::min((cw - 14) / bw, (ch - 60) / bh) * (0.6 + 0.4 * std::sqrt(values[k] / 100.0));
        cairo_save(cr);
        // Centres the bird in the upper part of the cell, which begins 10 down and is ch - 60
        // high, leaving the strip below free for the badge centred 25 above the cell's end.
        cairo_translate(cr, x + cw / 2 - bw * s / 2, y + 10 + (ch - 60) / 2 - bh * s / 2);
        cairo_scale(cr, s, s);
        BirdPainter::bird(cr, bw, bh, k, BirdPainter::Glide, 0, 4);
        cairo_restore(cr);
        // The badge (coin and value) centred in its cell, inside the cell's rounded box.
        Text::Style t;
        t.top = hx(0xfff6a0);
        t.bottom = hx(0xffb000);
        t.outline = hx(0x4a1e00);
        t.outlineWidth = 0.12;
        const std::string label = "x" + std::to_string(values[k]);
        // The usable width is the cell's box less 3 on each side. In a panel 1000 wide, cw is 94
        // and room is 80, which leaves 56 for the text after the coin and the gap.
        const double coin = 22, gap = 2, room = cw - 8 - 2 * 3;
        // One size for every badge: the one at which the widest value fits.
        const double px = std::min(22.0, Text::fittedSize("x100", room - coin - gap, 30, 22, t));
        // The size is shared but the width is measured per label, so that coin, gap and text are
        // centred as one group: a text 30 wide makes a group of 54, starting 27 left of the cell's
        // middle.
        double tw = 0, th = 0;
        Text::measure(label, px, true, tw, th);
        const double left = x + cw / 2 - (coin + gap + tw) / 2, mid = y + ch - 25;
        cairo_save(cr);
        cairo_translate(cr, left, mid - coin / 2);
        EffectPainter::coin(cr, coin, coin, 0, 5);
        cairo_restore(cr);
        Text::draw(cr, label, left + coin + gap + tw / 2, mid, px, t);
    }
}
