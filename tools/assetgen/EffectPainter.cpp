/*
 * Draws coins, golden eggs, a hammer, ice and fire bursts, digit strips and particles as vector
 * shapes on a cairo context, inside a frame running from 0,0 to w,h. Local helpers build the
 * shared shapes (egg, coin face, shard), and the public methods place and layer them. Animated
 * pictures get a frame number and a frame count and derive the whole pose from those two, so
 * frames can be drawn in any order. Variation comes from random generators created and seeded
 * inside each call. Layers go down back to front, usually an outline first and then the fill over
 * its inner half.
 */
#include "tools/assetgen/EffectPainter.h"

#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Rgba kGoldLight = Rgba::hex(0xfff6a8);
const Rgba kGold = Rgba::hex(0xffc21a);
const Rgba kGoldDark = Rgba::hex(0xb86a00);
// Shared outline colour of the eggs, coins and hammer; changing it alters all of them together.
const Rgba kBrown = Rgba::hex(0x5a2d00);

// Only adds the closed path; the caller strokes, fills or clips it. The curves reach exactly rx
// and ry from the centre, but the widest line lies at cy + 0.3 ry, so cy is the middle of the
// height and not the fattest point.
void eggShape(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Narrower at the top than at the bottom.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    cairo_curve_to(cr, cx + rx * 0.75, cy - ry, cx + rx, cy + ry * 0.05, cx + rx, cy + ry * 0.3);
    cairo_curve_to(cr, cx + rx, cy + ry * 0.8, cx + rx * 0.55, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - rx * 0.55, cy + ry, cx - rx, cy + ry * 0.8, cx - rx, cy + ry * 0.3);
    cairo_curve_to(cr, cx - rx, cy + ry * 0.05, cx - rx * 0.75, cy - ry, cx, cy - ry);
    cairo_close_path(cr);
}

void goldenEgg(cairo_t* cr, double cx, double cy, double rx, double ry, double outline) {
    eggShape(cr, cx, cy, rx, ry);
    Paint::stroke(cr, outline, kBrown);
    // The light centre sits up and to the left of the egg's middle, so the shading darkens toward
    // the lower right.
    Paint::fillRadial(cr, cx - rx * 0.35, cy - ry * 0.35, ry * 1.6, kGoldLight, kGoldDark);
    cairo_new_path(cr);
    // Decorative band with gems.
    cairo_save(cr);
    // The egg path is built a second time because the first was dropped after filling. As a clip
    // it trims the band's ends to the shell, and the save and restore around it keep that clip off
    // the highlight and later drawing.
    eggShape(cr, cx, cy, rx, ry);
    cairo_clip(cr);
    cairo_move_to(cr, cx - rx, cy + ry * 0.12);
    cairo_curve_to(cr, cx - rx * 0.4, cy + ry * 0.26, cx + rx * 0.4, cy + ry * 0.26, cx + rx, cy + ry * 0.12);
    Paint::stroke(cr, ry * 0.16, Rgba::hex(0xe0561e));
    // Stroked along the same curve as the wider band, this leaves a thin pale line down its
    // middle.
    Paint::stroke(cr, ry * 0.05, Rgba::hex(0xffd6a0));
    cairo_new_path(cr);
    for (int i = -1; i <= 1; ++i) {
        // The band sags in the middle, so the centre gem sits at 0.24 ry while the two side gems
        // sit at 0.2 ry.
        double gx = cx + i * rx * 0.55, gy = cy + ry * (0.2 + (i == 0 ? 0.04 : 0));
        Paint::star(cr, gx, gy, ry * 0.09, ry * 0.045, 4);
        Paint::colour(cr, Rgba::hex(0xffffff));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Paint::ellipse(cr, cx - rx * 0.35, cy - ry * 0.45, rx * 0.22, ry * 0.28);
    Paint::colour(cr, Rgba{1, 1, 1, 0.6});
    cairo_fill(cr);
}

// squeeze is the visible share of the coin's width: 1 faces the viewer, 0 is edge-on. The
// half-width never drops below a tenth of r, so an edge-on coin stays visible. With r = 30 and
// squeeze = 0, rx is 3 and the rim is 4.8 thick; with squeeze = 1 the rim vanishes.
void coinFace(cairo_t* cr, double cx, double cy, double r, double squeeze) {
    double rx = std::max(r * squeeze, r * 0.1);
    // Rim thickness shows when the coin turns edge-on.
    double edge = r * 0.16 * std::sqrt(std::max(0.0, 1 - squeeze * squeeze));
    if (edge > 0.5) {
        // The rim slab is wider than the face by edge, and the face is then shifted left by half
        // of edge, so the whole thickness shows on the right side.
        Paint::roundRect(cr, cx - rx - edge * 0.5, cy - r, rx * 2 + edge, r * 2, rx);
        Paint::colour(cr, kGoldDark);
        cairo_fill(cr);
    }
    Paint::ellipse(cr, cx - edge * 0.5, cy, rx, r);
    Paint::stroke(cr, std::max(1.5, r * 0.1), kBrown);
    Paint::fillRadial(cr, cx - rx * 0.4, cy - r * 0.4, r * 1.5, kGoldLight, kGold);
    cairo_new_path(cr);
    Paint::ellipse(cr, cx - edge * 0.5, cy, rx * 0.72, r * 0.72);
    Paint::stroke(cr, std::max(1.0, r * 0.07), kGoldDark);
    cairo_new_path(cr);
    // The star is left out on a narrow coin. The test also keeps cairo_scale from getting a zero
    // factor, which would put the context into an error state and stop further drawing.
    if (squeeze > 0.4) {
        cairo_save(cr);
        cairo_translate(cr, cx - edge * 0.5, cy);
        cairo_scale(cr, squeeze, 1);
        Paint::star(cr, 0, 0, r * 0.42, r * 0.18, 5);
        Paint::colour(cr, kGoldDark);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Paint::ellipse(cr, cx - edge * 0.5 - rx * 0.3, cy - r * 0.45, rx * 0.3, r * 0.18);
    Paint::colour(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
}

// How far a ray from (x, y) along angle a runs before it comes within room of the frame's edge.
double rayToEdge(double x, double y, double a, double w, double h, double room) {
    // Only the sides the ray heads toward are tested, and the nearest one wins. The 1e-9 limits
    // avoid dividing by almost zero when the ray runs parallel to a side. In a 100 by 100 frame
    // with room 5, a ray from the middle at angle 0 runs 100 - 5 - 50 = 45.
    double ca = std::cos(a), sa = std::sin(a), run = 1e9;
    if (ca > 1e-9) run = std::min(run, (w - room - x) / ca);
    if (ca < -1e-9) run = std::min(run, (room - x) / ca);
    if (sa > 1e-9) run = std::min(run, (h - room - y) / sa);
    if (sa < -1e-9) run = std::min(run, (room - y) / sa);
    // A start point already inside the margin would give a negative run, which would flip the ray
    // backward.
    return std::max(0.0, run);
}

// Adds a four-point sliver to the path without painting it: two base corners width to either side,
// the tip len away along the angle, and a short tail half of width behind the base.
void shard(cairo_t* cr, double cx, double cy, double angle, double len, double width) {
    double ca = std::cos(angle), sa = std::sin(angle);
    double px = -sa, py = ca;
    cairo_move_to(cr, cx + px * width, cy + py * width);
    cairo_line_to(cr, cx + ca * len, cy + sa * len);
    cairo_line_to(cr, cx - px * width, cy - py * width);
    cairo_line_to(cr, cx - ca * width * 0.5, cy - sa * width * 0.5);
    cairo_close_path(cr);
}

}  // namespace

void EffectPainter::coin(cairo_t* cr, double w, double h, int frame, int frames) {
    // One cycle is half a turn, and the absolute value makes the back look like the front, so the
    // sequence loops without a jump. With 8 frames, frame 0 gives 1, frame 2 about 0.71, frame 4
    // gives 0, and a frame 8 would equal frame 0. frames must not be zero.
    double squeeze = std::fabs(std::cos(M_PI * frame / frames));
    coinFace(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, squeeze);
}

void EffectPainter::timesSign(cairo_t* cr, double w, double h) {
    Text::Style t;
    t.top = Rgba::hex(0xffe14a);
    t.bottom = Rgba::hex(0xff8c00);
    t.outline = Rgba::hex(0x3a1400);
    t.outlineWidth = 0.18;
    t.shadow = 0.04;
    Text::draw(cr, "x", w / 2, h / 2 - h * 0.08, h * 1.05, t);
}

void EffectPainter::flyingEgg(cairo_t* cr, double w, double h) { goldenEgg(cr, w / 2, h / 2, w * 0.42, h * 0.45, 2.5); }

void EffectPainter::eggOpening(cairo_t* cr, double w, double h, int frame, int frames) {
    // Runs from 0 on the first frame to 1 on the last; a single-frame sequence would otherwise
    // divide by zero.
    double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0;
    // cy is worked out from the bottom up, so the egg stands 4 pixels above the frame's lower
    // edge. For h = 100, ry is 40, cy is 56 and the base is at 96.
    double cx = w / 2, rx = w * 0.36, ry = h * 0.4, cy = h - ry - 4;
    // The switch at frame 6 and the 0.6 used for open belong together. With 11 frames, frame 6 has
    // t = 0.6 and open = 0, and frame 10 has open = 1; a change to the frame count or the switch
    // needs both looked at.
    if (frame >= 6) {
        // Opened: light pours out, the top half flies off, the bottom half remains.
        double open = (t - 0.6) / 0.4;
        // The light and its rays stop short of the frame's edge.
        const double room = kClearMargin + 3;
        double gy = cy - ry * 0.1;
        Paint::glow(cr, cx, gy, std::min(ry * (0.8 + open * 0.6), std::min(cx, gy) - room), Rgba::hex(0xfff6b0, 0.95));
        // Ten wedges fan out about 72 degrees to each side of straight up. Both edges of a wedge
        // are measured separately, since each meets the margin at a different distance, and all
        // ten are filled together after the loop.
        for (int i = 0; i < 10; ++i) {
            double a = -M_PI / 2 + (i - 4.5) * 0.28;
            double l0 = std::min(ry * 1.4, rayToEdge(cx, cy, a - 0.06, w, h, room));
            double l1 = std::min(ry * 1.4, rayToEdge(cx, cy, a + 0.06, w, h, room));
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a - 0.06) * l0, cy + std::sin(a - 0.06) * l0);
            cairo_line_to(cr, cx + std::cos(a + 0.06) * l1, cy + std::sin(a + 0.06) * l1);
            cairo_close_path(cr);
        }
        Paint::colour(cr, Rgba::hex(0xffffff, 0.35 + 0.2 * open));
        cairo_fill(cr);
        cairo_save(cr);
        // The whole egg is drawn, but this clip lets only the part below the break through. The
        // clip inside goldenEgg intersects with this one and does not replace it.
        cairo_rectangle(cr, 0, cy + ry * 0.05, w, h);
        cairo_clip(cr);
        goldenEgg(cr, cx, cy, rx, ry, 3);
        cairo_restore(cr);
        // Zigzag rim of the broken shell.
        cairo_move_to(cr, cx - rx, cy + ry * 0.3);
        // Steps of rx / 4 cross the full width of 2 rx in eight moves, with the points alternating
        // between 0.16 and 0.02 ry below the centre to hide the straight clip line.
        for (int i = 0; i <= 8; ++i) cairo_line_to(cr, cx - rx + i * rx / 4, cy + ry * (i % 2 ? 0.02 : 0.16));
        Paint::stroke(cr, 3, kBrown);
        cairo_new_path(cr);
        // The cap, flying away to the upper left.
        cairo_save(cr);
        // Moves, turns and shrinks the coordinates before the clip is set, so the cut line turns
        // with the cap. At open = 1 the cap is 0.55 rx to the left, 0.75 ry up and turned 1.2
        // radians anticlockwise.
        cairo_translate(cr, cx - open * rx * 0.55, cy - ry * 0.55 - open * ry * 0.2);
        cairo_rotate(cr, -0.3 - open * 0.9);
        cairo_scale(cr, 0.6, 0.6);
        cairo_rectangle(cr, -rx * 1.2, -ry * 1.2, rx * 2.4, ry * 1.1);
        cairo_clip(cr);
        goldenEgg(cr, 0, 0, rx, ry, 4);
        cairo_restore(cr);
        return;
    }
    // Closed: the egg shakes and cracks spread, then it glows.
    double shake = frame == 0 ? 0 : std::sin(frame * 2.1) * 0.08;
    cairo_save(cr);
    // Moving the origin to the egg's base, turning, and moving back makes the egg rock on its foot
    // and not spin about its middle. The angle swings from about 0.07 at frame 1 to -0.07 at frame
    // 2.
    cairo_translate(cr, cx, h - 4);
    cairo_rotate(cr, shake);
    cairo_translate(cr, -cx, -(h - 4));
    if (frame >= 3)
        Paint::glow(cr, cx, cy, std::min(ry * (1.0 + 0.15 * (frame - 3)), cx - kClearMargin - 6),
                    Rgba::hex(0xfff0a0, 0.25 + 0.15 * (frame - 3)));
    goldenEgg(cr, cx, cy, rx, ry, 3);
    if (frame >= 1) {
        // Each frame adds two zigzag steps of 0.18 rx. Frame 1 covers 0.36 rx, and frame 5 covers
        // 1.8 rx, which reaches the far side of the shell just before it opens.
        int cracks = std::min(frame, 5);
        cairo_move_to(cr, cx - rx * 0.9, cy - ry * 0.1);
        double x = cx - rx * 0.9, y = cy - ry * 0.1;
        for (int i = 0; i < cracks * 2; ++i) {
            x += rx * 0.18;
            y += (i % 2 ? -1 : 1) * ry * 0.12;
            cairo_line_to(cr, x, y);
        }
        Paint::stroke(cr, 3, kBrown);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

void EffectPainter::goldPile(cairo_t* cr, double w, double h) {
    // A fixed seed gives the coins the same small offsets each time the pile is drawn.
    Rng rng(7);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Stretches a glow of radius 1 into an ellipse ending 4 pixels inside the frame; the restore
    // comes before the coins so that they are not stretched too.
    cairo_scale(cr, w / 2 - 4, h / 2 - 4);
    Paint::glow(cr, 0, 0, 1, Rgba::hex(0xfff3a0, 0.6));
    cairo_restore(cr);
    const int rows[] = {5, 4, 3, 2};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < rows[row]; ++i) {
            // Centres each row on the frame: a row of four uses offsets -1.5, -0.5, 0.5 and 1.5
            // times 0.17 w. Rows are painted from the bottom up, so higher coins cover those
            // beneath. Coins are 0.2 w wide, so neighbours overlap.
            double x = w / 2 + (i - (rows[row] - 1) / 2.0) * w * 0.17 + rng.range(-2, 2);
            double y = h - 14 - row * h * 0.17 + rng.range(-2, 2);
            double r = w * 0.1;
            Paint::ellipse(cr, x, y, r, r * 0.5);
            Paint::stroke(cr, 2, kBrown);
            Paint::fillVertical(cr, y - r * 0.5, y + r * 0.5, kGoldLight, kGold);
            cairo_new_path(cr);
        }
    Paint::star(cr, w * 0.72, h * 0.22, 10, 3, 4);
    Paint::colour(cr, Rgba{1, 1, 1, 0.95});
    cairo_fill(cr);
}

void EffectPainter::hammer(cairo_t* cr, double w, double h) {
    // Anchored at its bottom centre by the game, so the handle ends at the bottom.
    double cx = w / 2;
    Paint::roundRect(cr, cx - 8, h * 0.3, 16, h * 0.68, 7);
    Paint::stroke(cr, 3, kBrown);
    Paint::fillVertical(cr, h * 0.3, h, Rgba::hex(0xd88b4a), Rgba::hex(0x8a4a1a));
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, cx - 8, h * (0.72 + i * 0.07), 16, 4);
        Paint::colour(cr, Rgba::hex(0xe63946));
        cairo_fill(cr);
    }
    // Drawn after the handle, the head covers the handle's top end and hides the joint.
    Paint::roundRect(cr, 6, 6, w - 12, h * 0.3, 12);
    Paint::stroke(cr, 4, kBrown);
    Paint::fillVertical(cr, 6, h * 0.3 + 6, kGoldLight, kGoldDark);
    cairo_new_path(cr);
    Paint::roundRect(cr, 12, 10, w - 24, h * 0.09, 6);
    Paint::colour(cr, Rgba{1, 1, 1, 0.5});
    cairo_fill(cr);
    cairo_rectangle(cr, 8, h * 0.2, w - 16, 5);
    Paint::colour(cr, Rgba::hex(0xe0561e));
    cairo_fill(cr);
}

void EffectPainter::iceBurst(cairo_t* cr, double w, double h, int frame, int frames) {
    // Counting from frame + 1 keeps the first frame from being empty and brings the last to
    // exactly 1. grow then rises fast and settles: with 10 frames it is about 0.21 at frame 0 and
    // 0.78 at frame 4.
    double t = static_cast<double>(frame + 1) / frames;
    double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 2;
    double grow = 1 - std::pow(1 - t, 2.2);
    // Frost disc.
    cairo_arc(cr, cx, cy, R * grow, 0, 2 * M_PI);
    Paint::fillRadial(cr, cx, cy, R * grow, Rgba::hex(0xffffff, 0.75), Rgba::hex(0x7fd8ff, 0.25));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, R * grow, 0, 2 * M_PI);
    Paint::stroke(cr, 5, Rgba::hex(0xe8fbff, 0.9));
    cairo_new_path(cr);
    // Crystal spikes around the rim and toward the centre.
    Rng rng(101);
    // The seed is the same for each frame, so a spike keeps its angle and relative length while
    // grow enlarges it. Adding a random draw here would shift the sparkles below, which take their
    // values from the same sequence.
    for (int i = 0; i < 18; ++i) {
        double a = i * 2 * M_PI / 18 + rng.range(-0.1, 0.1);
        double len = R * grow * rng.range(0.55, 0.95);
        shard(cr, cx, cy, a, len, R * 0.07);
        // The gradient spans the full burst and not the single spike, so all spikes are lit from
        // above alike.
        Paint::fillVertical(cr, cy - R, cy + R, Rgba::hex(0xffffff, 0.95), Rgba::hex(0x9fe8ff, 0.85));
        Paint::stroke(cr, 2, Rgba::hex(0x2a8ac8, 0.9));
        cairo_new_path(cr);
    }
    for (int i = 0; i < 12; ++i) {
        // The 0.26 offset is about half the spacing of twelve shards. Each starts at 0.6 d and is
        // 0.45 d long, so its tip ends at 1.05 d, or about 0.86 of the disc's radius.
        double a = i * 2 * M_PI / 12 + 0.26;
        double d = R * grow * 0.82;
        shard(cr, cx + std::cos(a) * d * 0.6, cy + std::sin(a) * d * 0.6, a, d * 0.45, R * 0.05);
        Paint::colour(cr, Rgba::hex(0xdaf6ff, 0.9));
        cairo_fill_preserve(cr);
        Paint::stroke(cr, 1.5, Rgba::hex(0x2a8ac8, 0.8));
        cairo_new_path(cr);
    }
    // Sparkles.
    for (int i = 0; i < 14; ++i) {
        double a = rng.range(0, 2 * M_PI), d = rng.range(0.2, 1.0) * R * grow;
        double s = rng.range(5, 12) * (0.5 + t * 0.5);
        Paint::star(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, s, s * 0.25, 4);
        Paint::colour(cr, Rgba::hex(0xffffff, 0.95));
        cairo_fill(cr);
    }
    // Painted last to cover the point where the spikes meet, and shrinking as the burst grows,
    // down to 0.28 R on the last frame.
    Paint::glow(cr, cx, cy, R * 0.4 * (1.2 - t * 0.5), Rgba::hex(0xffffff, 0.9));
}

void EffectPainter::fireBurst(cairo_t* cr, double w, double h, int frame, int frames) {
    double t = static_cast<double>(frame + 1) / frames;
    double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 2;
    double grow = 1 - std::pow(1 - t, 2.0);
    // Unlike the ice, the seed changes with the frame, so the tongues and embers jump about
    // between frames but come out the same on a redraw.
    Rng rng(202 + frame);
    // Smoke ring late in the burst.
    if (t > 0.5) {
        // Smoke fades in over the second half: its alpha is 0.225 at t = 0.75 and 0.45 at the end.
        for (int i = 0; i < 14; ++i) {
            double a = i * 2 * M_PI / 14;
            double d = R * grow * 0.85;
            Paint::glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, R * 0.2,
                        Rgba::hex(0x8a3a1a, 0.45 * (t - 0.5) * 2));
        }
    }
    // Flame tongues radiating out.
    for (int i = 0; i < 16; ++i) {
        double a = i * 2 * M_PI / 16 + rng.range(-0.15, 0.15);
        double len = R * grow * rng.range(0.7, 1.0);
        double ca = std::cos(a), sa = std::sin(a), px = -sa, py = ca, wd = R * 0.16;
        // A tongue bulges near its base and narrows toward the tip, its second curve mirroring the
        // first. All sixteen go into one path, so the single fill afterwards does not build up
        // alpha where they overlap.
        cairo_move_to(cr, cx + px * wd, cy + py * wd);
        cairo_curve_to(cr, cx + ca * len * 0.5 + px * wd * 1.2, cy + sa * len * 0.5 + py * wd * 1.2,
                       cx + ca * len * 0.8 + px * wd * 0.2, cy + sa * len * 0.8 + py * wd * 0.2, cx + ca * len,
                       cy + sa * len);
        cairo_curve_to(cr, cx + ca * len * 0.8 - px * wd * 0.2, cy + sa * len * 0.8 - py * wd * 0.2,
                       cx + ca * len * 0.5 - px * wd * 1.2, cy + sa * len * 0.5 - py * wd * 1.2, cx - px * wd,
                       cy - py * wd);
        cairo_close_path(cr);
    }
    Paint::fillRadial(cr, cx, cy, R * grow, Rgba::hex(0xfff3a0, 0.95), Rgba::hex(0xe8280c, 0.85));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, R * grow * 0.62, 0, 2 * M_PI);
    Paint::fillRadial(cr, cx, cy, R * grow * 0.62, Rgba::hex(0xffffff, 0.95), Rgba::hex(0xff8a1a, 0.9));
    cairo_new_path(cr);
    // Embers.
    for (int i = 0; i < 18; ++i) {
        double a = rng.range(0, 2 * M_PI), d = rng.range(0.5, 1.05) * R * grow;
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rng.range(2, 6), 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0xffd23f, 0.9));
        cairo_fill(cr);
    }
}

void EffectPainter::digits(cairo_t* cr, double w, double h, DigitStyle style) {
    // The strip holds the digits 0 to 9 in ten equal cells, so digit d starts at d * w / 10.
    double cell = w / 10;
    Text::Style t;
    double px = h * 0.95;
    switch (style) {
        case DigitStyle::Float:
            // Deep gold with a heavy dark edge: pale digits read grey on the bright sky.
            t.top = Rgba::hex(0xffe14a);
            t.bottom = Rgba::hex(0xff8c00);
            t.outline = Rgba::hex(0x3a1400);
            t.outlineWidth = 0.16;
            t.shadow = 0.04;
            px = h * 0.92;
            break;
        case DigitStyle::Timer:
            t.top = Rgba::hex(0x7a1a08);
            t.bottom = Rgba::hex(0x3a0a02);
            t.outline = Rgba::hex(0xffffff);
            t.outlineWidth = 0.06;
            t.shadow = 0;
            px = h * 0.9;
            break;
        case DigitStyle::Gold:
            t.top = Rgba::hex(0xffffff);
            t.bottom = Rgba::hex(0xffe066);
            t.outline = Rgba::hex(0x2a1200);
            t.outlineWidth = 0.08;
            t.shadow = 0.03;
            px = h * 0.88;
            break;
    }
    // Digits share one size, so every cell's figure is as wide as the widest fits.
    double widest = 0, tw, th;
    for (int d = 0; d < 10; ++d) {
        Text::measure(std::to_string(d), px, true, tw, th);
        widest = std::max(widest, tw);
    }
    // Leaves room for the outline on both sides plus one pixel. With w = 300 and an outline of
    // 0.16, the limit is 30 * 0.68 - 1 = 19.4, so a widest digit of 24 scales px by about 0.81.
    // The size is only ever reduced.
    double limit = cell * (1 - 2 * t.outlineWidth) - 1;
    if (widest > limit) px *= limit / widest;
    for (int d = 0; d < 10; ++d) {
        cairo_save(cr);
        // Keeps a digit's outline and shadow from spilling into the neighbouring cell.
        cairo_rectangle(cr, d * cell, 0, cell, h);
        cairo_clip(cr);
        Text::draw(cr, std::to_string(d), d * cell + cell / 2, h / 2, px, t);
        cairo_restore(cr);
    }
}

// The radii come from w alone, so the frame should be at least as tall as it is wide; the other
// round particles and the flash share this rule.
void EffectPainter::starParticle(cairo_t* cr, double w, double h) {
    Paint::glow(cr, w / 2, h / 2, w / 2, Rgba::hex(0xffffff, 0.6));
    Paint::star(cr, w / 2, h / 2, w * 0.48, w * 0.12, 4);
    Paint::fillRadial(cr, w / 2, h / 2, w * 0.48, Rgba::hex(0xffffff), Rgba::hex(0xffffff, 0.3));
    cairo_new_path(cr);
}

void EffectPainter::sparkleParticle(cairo_t* cr, double w, double h) {
    Paint::glow(cr, w / 2, h / 2, w / 2, Rgba::hex(0xffffff, 0.8));
    Paint::star(cr, w / 2, h / 2, w * 0.46, w * 0.1, 4, M_PI / 4);
    Paint::colour(cr, Rgba::hex(0xffffff, 0.7));
    cairo_fill(cr);
}

void EffectPainter::softParticle(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // Painting the whole frame is enough, because beyond the outer circle a radial pattern
    // continues its last stop, which is fully transparent.
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so releasing this one here is correct.
    cairo_pattern_destroy(p);
}

void EffectPainter::leafParticle(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.7);
    // The leaf is built lying along the x axis and tilted by the rotation above. Its curves rise
    // to about 0.94 b, so the gradient from -b to b covers the blade.
    double l = w * 0.46, b = w * 0.2;
    cairo_move_to(cr, -l, 0);
    cairo_curve_to(cr, -l * 0.4, -b * 1.4, l * 0.5, -b * 1.1, l, 0);
    cairo_curve_to(cr, l * 0.5, b * 1.1, -l * 0.4, b * 1.4, -l, 0);
    cairo_close_path(cr);
    Paint::fillVertical(cr, -b, b, Rgba::hex(0xa8e05a), Rgba::hex(0x3f9a2a));
    Paint::stroke(cr, 1.2, Rgba::hex(0x2a5a14));
    cairo_new_path(cr);
    cairo_move_to(cr, -l, 0);
    cairo_line_to(cr, l * 0.8, 0);
    Paint::stroke(cr, 1, Rgba::hex(0x2a6a18));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void EffectPainter::flash(cairo_t* cr, double w, double h) {
    Paint::glow(cr, w / 2, h / 2, w / 2, Rgba::hex(0xfffbe0, 0.75));
    Paint::star(cr, w / 2, h / 2, w * 0.48, w * 0.07, 4);
    Paint::colour(cr, Rgba::hex(0xffffff));
    cairo_fill(cr);
    // The smaller star is turned by 45 degrees so that its points fall between those of the large
    // one.
    Paint::star(cr, w / 2, h / 2, w * 0.26, w * 0.06, 4, M_PI / 4);
    Paint::colour(cr, Rgba::hex(0xfff6b0));
    cairo_fill(cr);
}
