/*
 * Paints the weapon art with cairo: cannons, shots, nets, icons and the frames of the lightning
 * effects. The kind argument picks a colour set from the shared table kLooks, so it must lie in 0
 * to 4, while level adds size, parts or light. The size functions give whole-pixel dimensions, and
 * icon and showcase call cannonSize first, then draw cannon through a scaled and turned coordinate
 * system. Shapes are laid down from back to front, so later parts hide the ends of earlier ones.
 * Random detail comes from generators seeded by the arguments, which gives the frames of an effect
 * different shapes.
 */
#include "tools/assetgen/WeaponPainter.h"

#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Rng.h"

#include <algorithm>
#include <cmath>

namespace {

// The three colours that tell one weapon from another. Shadows and highlights are derived from
// body with shade(), so a weapon can be recoloured here without touching the drawing code.
struct Look {
    Rgba body, trim, glow;
};

// Bronze starter, steel rapid-fire, gold heavy cannon, violet fan, cyan lightning.
const Look kLooks[5] = {
    {Rgba::hex(0xd9823b), Rgba::hex(0xffd27a), Rgba::hex(0xffb347)},
    {Rgba::hex(0x4f8fd8), Rgba::hex(0xd6ecff), Rgba::hex(0x7fd0ff)},
    {Rgba::hex(0xf2b51c), Rgba::hex(0xfff2a8), Rgba::hex(0xffe066)},
    {Rgba::hex(0xb45ee8), Rgba::hex(0xf4d0ff), Rgba::hex(0xff7bf0)},
    {Rgba::hex(0x18b5b0), Rgba::hex(0xc8fff6), Rgba::hex(0x7ff8ff)},
};
const Rgba kInk = Rgba::hex(0x1e1410);

// Draws one upright barrel from its foot at bottom to its muzzle at top, where top is the smaller
// y. The level sets the number of bands and nothing else. A tilted barrel is made by the caller
// turning the coordinate system first.
void barrel(cairo_t* cr, double cx, double top, double bottom, double width, const Look& look, int level) {
    double muzzle = width * 1.18;
    // Tapered tube.
    cairo_move_to(cr, cx - width * 0.5, bottom);
    // The tube ends 0.3 of its width below top; the muzzle ring, 0.36 of the width high, overlaps
    // that end and hides the seam.
    cairo_line_to(cr, cx - width * 0.42, top + width * 0.3);
    cairo_line_to(cr, cx + width * 0.42, top + width * 0.3);
    cairo_line_to(cr, cx + width * 0.5, bottom);
    cairo_close_path(cr);
    // The outline goes on before the fill, and the fill reuses the same path, so it covers the
    // inner half of the line. Of the 4 units of ink about 2 stay visible outside the shape.
    Paint::stroke(cr, 4, kInk);
    // Both ends of the gradient have y 0, so the colour changes only across the tube. The middle
    // stop at 0.35 puts the highlight left of the centre, which makes the flat shape look round.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - width * 0.5, 0, cx + width * 0.5, 0);
    Rgba a = look.body.shade(-0.35), b = look.body.shade(0.45), c = look.body.shade(-0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Bands along the tube: more with every level.
    for (int i = 0; i <= level; ++i) {
        // Level 0 gives one band at 0.2 of the length above the foot; level 4 gives five, the last
        // at 0.2 + 0.13 * 4 = 0.72. A sixth would sit at 0.85, close to the muzzle ring.
        double y = bottom - (bottom - top) * (0.2 + 0.13 * i);
        Paint::roundRect(cr, cx - width * 0.52, y - 4, width * 1.04, 8, 3);
        Paint::colour(cr, look.trim);
        cairo_fill_preserve(cr);
        Paint::stroke(cr, 2, kInk);
        cairo_new_path(cr);
    }
    // Muzzle ring.
    Paint::roundRect(cr, cx - muzzle / 2, top, muzzle, width * 0.36, width * 0.12);
    Paint::stroke(cr, 4, kInk);
    Paint::fillVertical(cr, top, top + width * 0.36, look.trim, look.body.shade(-0.2));
    cairo_new_path(cr);
    Paint::ellipse(cr, cx, top + width * 0.1, muzzle * 0.34, width * 0.08);
    Paint::colour(cr, kInk.withAlpha(0.8));
    cairo_fill(cr);
}

// Draws the round body that covers the barrel's foot. Fins appear from level 2 and a glow behind
// the gem from level 3; the gem itself grows with each level.
void hub(cairo_t* cr, double cx, double cy, double r, const Look& look, int level) {
    if (level >= 2) {
        // Side fins.
        for (int s = -1; s <= 1; s += 2) {
            // The inner corners lie about 0.78 r from the centre, inside the disc drawn
            // afterwards, so the fins seem to come out from under the hub.
            cairo_move_to(cr, cx + s * r * 0.6, cy - r * 0.5);
            cairo_line_to(cr, cx + s * r * 1.32, cy + r * 0.05);
            cairo_line_to(cr, cx + s * r * 1.2, cy + r * 0.55);
            cairo_line_to(cr, cx + s * r * 0.6, cy + r * 0.5);
            cairo_close_path(cr);
            Paint::stroke(cr, 3.5, kInk);
            Paint::fillVertical(cr, cy - r, cy + r, look.trim, look.body.shade(-0.3));
            cairo_new_path(cr);
        }
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Paint::stroke(cr, 4, kInk);
    Paint::fillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.5, look.body.shade(0.45), look.body.shade(-0.45));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    Paint::stroke(cr, 3, look.body.shade(-0.55));
    cairo_new_path(cr);
    // Rivets round the hub.
    for (int i = 0; i < 8; ++i) {
        // The extra M_PI / 8 turns the ring of rivets by half a step, so none sits straight above
        // the centre under the barrel. At 0.86 r they lie between the inner ring at 0.72 r and the
        // rim.
        double a = i * M_PI / 4 + M_PI / 8;
        cairo_arc(cr, cx + std::cos(a) * r * 0.86, cy + std::sin(a) * r * 0.86, r * 0.06, 0, 2 * M_PI);
        Paint::colour(cr, look.trim);
        cairo_fill(cr);
    }
    // Core gem, bigger and brighter with the level.
    double g = r * (0.26 + 0.04 * level);
    if (level >= 3) Paint::glow(cr, cx, cy, g * 2.2, look.glow.withAlpha(0.8));
    cairo_arc(cr, cx, cy, g, 0, 2 * M_PI);
    Paint::stroke(cr, 2.5, kInk);
    Paint::fillRadial(cr, cx - g * 0.3, cy - g * 0.3, g * 1.4, Rgba::hex(0xffffff), look.glow);
    cairo_new_path(cr);
}

// The glow goes first so that the white star stays crisp on top of it. The parameter s is the
// outer radius of the whole flash, and the star takes 0.8 of it.
void muzzleFlash(cairo_t* cr, double cx, double cy, double s, const Look& look) {
    Paint::glow(cr, cx, cy, s, look.glow.shade(0.4).withAlpha(0.95));
    Paint::star(cr, cx, cy, s * 0.8, s * 0.3, 7);
    Paint::colour(cr, Rgba::hex(0xffffff, 0.9));
    cairo_fill(cr);
}

// Adds a jagged line from one point to the other to the current path and leaves stroking to the
// caller, who can then lay a wide coloured stroke under a thin white one. With steps segments
// there are steps - 1 bends, each using one random number; both ends stay exact.
void zigzag(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, int steps, double jitter) {
    cairo_move_to(cr, x0, y0);
    for (int i = 1; i < steps; ++i) {
        double t = static_cast<double>(i) / steps;
        double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        // The unit normal of the straight line, so a bend moves sideways by at most jitter
        // whatever the direction. The division needs the two end points to differ.
        double nx = -dy / len, ny = dx / len;
        double o = rng.range(-jitter, jitter);
        cairo_line_to(cr, x0 + dx * t + nx * o, y0 + dy * t + ny * o);
    }
    cairo_line_to(cr, x1, y1);
}

}  // namespace

// Kind 4 has one fixed size for every level. The others grow by 5 % of their base size per level:
// kind 2 at level 4 is 112 * 1.2 = 134.4 by 146 * 1.2 = 175.2, rounded to 134 x 175.
void WeaponPainter::cannonSize(int kind, int level, int& w, int& h) {
    if (kind == 4) {
        w = 230;
        h = 170;
        return;
    }
    // These tables have entries for kinds 0 to 3 only; the early return above keeps kind 4 from
    // indexing past their end.
    const int baseW[4] = {96, 104, 112, 128};
    const int baseH[4] = {132, 136, 146, 142};
    double s = 1 + 0.05 * level;
    w = static_cast<int>(std::lround(baseW[kind] * s));
    h = static_cast<int>(std::lround(baseH[kind] * s));
}

// Draws a cannon into a w x h frame, normally the size from cannonSize. Frame 1 is the firing
// picture, with recoil and flash; other frame values show the cannon at rest. Kind 4 returns early
// and ignores both level and frame.
void WeaponPainter::cannon(cairo_t* cr, double w, double h, int kind, int level, int frame) {
    const Look& look = kLooks[kind];
    double cx = w / 2, cy = h / 2;
    if (kind == 4) {
        // The lightning cannon: a wide base with two electrode posts and a crystal emitter.
        double r = h * 0.3;
        for (int s = -1; s <= 1; s += 2) {
            // In a 230 x 170 frame the posts stand near x 57 and x 170, at y 109. Their distances
            // from the centre line are about 58 and 55, so one is not the mirror image of the
            // other.
            double px = s < 0 ? w * 0.248 : w * 0.739, py = h * 0.641;
            cairo_move_to(cr, cx, cy + r * 0.3);
            cairo_line_to(cr, px, py);
            // A 10 wide stroke over a 16 wide one leaves 3 units of ink along each side of the
            // arm. The base and hub drawn later cover its inner end.
            Paint::stroke(cr, 16, kInk);
            Paint::stroke(cr, 10, look.body.shade(-0.2));
            cairo_new_path(cr);
            Paint::roundRect(cr, px - 14, py - 22, 28, 44, 10);
            Paint::stroke(cr, 4, kInk);
            Paint::fillVertical(cr, py - 22, py + 22, look.trim, look.body.shade(-0.4));
            cairo_new_path(cr);
            Paint::glow(cr, px, py - 4, 16, look.glow);
        }
        Paint::roundRect(cr, cx - w * 0.18, h * 0.56, w * 0.36, h * 0.36, 14);
        Paint::stroke(cr, 4, kInk);
        Paint::fillVertical(cr, h * 0.56, h * 0.92, look.body.shade(0.2), look.body.shade(-0.5));
        cairo_new_path(cr);
        // The fixed levels 4 and 3 give this barrel five bands and this hub its fins and glow,
        // whatever level the caller asked for.
        barrel(cr, cx, h * 0.04, cy + r * 0.4, w * 0.2, look, 4);
        hub(cr, cx, cy + r * 0.2, r, look, 3);
        // Crystal in the barrel.
        cairo_move_to(cr, cx, h * 0.1);
        cairo_line_to(cr, cx + w * 0.05, h * 0.3);
        cairo_line_to(cr, cx, h * 0.46);
        cairo_line_to(cr, cx - w * 0.05, h * 0.3);
        cairo_close_path(cr);
        Paint::fillVertical(cr, h * 0.1, h * 0.46, Rgba::hex(0xffffff), look.glow);
        Paint::stroke(cr, 2, kInk);
        cairo_new_path(cr);
        return;
    }
    // How far the frame has grown from its level 0 width. The divisors repeat baseW in cannonSize
    // and must change with it. At level 4 the result is about 1.2, which sizes the spikes of the
    // crown.
    double scale = w / (kind == 3 ? 128.0 : kind == 2 ? 112.0 : kind == 1 ? 104.0 : 96.0);
    // The hub sits a little below the pivot so the barrel reads as the cannon's main part.
    double r = w * (kind == 2 ? 0.3 : 0.27);
    double hubY = cy + h * 0.15;
    // Recoil lowers only the muzzle end by 5 % of the height, while bottom and the hub stay put,
    // so the barrel looks shorter when firing. In a 132 high frame this is 6.6 units.
    double recoil = frame == 1 ? h * 0.05 : 0;
    double top = h * 0.08 + recoil, bottom = hubY;
    // The barrel turns about its centre, so its own light stays inside the frame rather than moving it.
    if (level >= 4) Paint::glow(cr, cx, cy, std::min(w, h) / 2 - 4, look.glow.withAlpha(0.45));
    if (kind == 3) {
        // Three barrels in a fan.
        for (int s = -1; s <= 1; s += 2) {
            cairo_save(cr);
            // Moves the origin to the hub centre, turns by 0.5 radians to either side, and moves
            // it back, so the side barrels swing about the hub. They are drawn before the middle
            // barrel, which overlaps them, and carry at most three bands.
            cairo_translate(cr, cx, hubY);
            cairo_rotate(cr, s * 0.5);
            cairo_translate(cr, -cx, -hubY);
            barrel(cr, cx, top + h * 0.1, bottom, w * 0.19, look, std::min(level, 2));
            cairo_restore(cr);
        }
        barrel(cr, cx, top, bottom, w * 0.23, look, level);
    } else if (kind == 1) {
        // Twin rails around a rapid-fire tube.
        for (int s = -1; s <= 1; s += 2) {
            // The height takes off the same 0.12 h that the start adds, so the rails end exactly
            // at the barrel's foot, where the hub hides them.
            Paint::roundRect(cr, cx + s * w * 0.19 - 6, top + h * 0.12, 12, bottom - top - h * 0.12, 5);
            Paint::stroke(cr, 3, kInk);
            Paint::fillVertical(cr, top, bottom, look.trim, look.body.shade(-0.3));
            cairo_new_path(cr);
        }
        barrel(cr, cx, top, bottom, w * 0.27, look, level);
    } else {
        barrel(cr, cx, top, bottom, kind == 2 ? w * 0.36 : w * 0.3, look, level);
    }
    hub(cr, cx, hubY, r, look, level);
    if (level >= 4) {
        // Crown of spikes on the hub.
        for (int i = 0; i < 5; ++i) {
            // With y growing downwards, -M_PI / 2 points straight up. The five spikes spread from
            // 1 radian left of it to 1 radian right in steps of 0.5.
            double a = -M_PI / 2 + (i - 2) * 0.5;
            Paint::star(cr, cx + std::cos(a) * r * 0.9, hubY + std::sin(a) * r * 0.9, 7 * scale, 3 * scale, 4);
            Paint::colour(cr, Rgba::hex(0xffffff));
            cairo_fill(cr);
        }
    }
    if (frame == 1) {
        double flashY = top + h * 0.02;
        // The second limit keeps the top of the flash 2 units below the clear ring; main fails the
        // run when a frame marked Edge::Clear has pixels there. For kind 0 at level 0 flashY is
        // 10.56 + 6.6 + 2.64 = 19.8, so the limit is 17.8 less the margin, not 0.3 w = 28.8.
        muzzleFlash(cr, cx, flashY, std::min(w * 0.3, flashY - kClearMargin - 2), look);
    }
}

// Only the height varies: 3 more per level and 6 more for kind 2, so kind 2 at level 4 is 52 + 12
// + 6 = 70 high.
void WeaponPainter::bulletSize(int kind, int level, int& w, int& h) {
    w = 37;
    h = 52 + level * 3 + (kind == 2 ? 6 : 0);
}

// Draws the shot nose up, from back to front: glow, tail, body, fins, highlight. The tail starts
// at 0.62 h and the body ends at 0.66 h, so the body hides where they join.
void WeaponPainter::bullet(cairo_t* cr, double w, double h, int kind, int level) {
    const Look& look = kLooks[kind];
    double cx = w / 2;
    Paint::glow(cr, cx, h * 0.42, w * 0.5 - 3, look.glow.withAlpha(0.5 + 0.1 * level));
    // Flame tail.
    cairo_move_to(cr, cx - w * 0.16, h * 0.62);
    cairo_curve_to(cr, cx - w * 0.2, h * 0.8, cx - w * 0.05, h * 0.9, cx, h - 2);
    cairo_curve_to(cr, cx + w * 0.05, h * 0.9, cx + w * 0.2, h * 0.8, cx + w * 0.16, h * 0.62);
    cairo_close_path(cr);
    Paint::fillVertical(cr, h * 0.6, h, Rgba::hex(0xffffff, 0.95), look.glow.withAlpha(0.1));
    cairo_new_path(cr);
    // Body with a rounded nose.
    double bw = w * 0.46, top = h * 0.06, bottom = h * 0.66;
    cairo_move_to(cr, cx - bw / 2, bottom);
    cairo_line_to(cr, cx - bw / 2, top + bw * 0.5);
    // From M_PI to 2 * M_PI cairo's arc passes over the top, as y grows downwards. It starts where
    // the left side ends and peaks exactly at top.
    cairo_arc(cr, cx, top + bw * 0.5, bw / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + bw / 2, bottom);
    cairo_close_path(cr);
    Paint::stroke(cr, 3, kInk);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - bw / 2, 0, cx + bw / 2, 0);
    Rgba a = look.body.shade(-0.2), b = look.trim, c = look.body.shade(-0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.4, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Fins, larger with the level; the biggest end just inside the frame.
    double fin = (w / 2 - bw / 2 - 4) * (0.55 + 0.1125 * level);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * bw / 2, bottom - h * 0.18);
        cairo_line_to(cr, cx + s * (bw / 2 + fin), bottom + 2);
        cairo_line_to(cr, cx + s * bw / 2, bottom);
        cairo_close_path(cr);
        Paint::stroke(cr, 2.5, kInk);
        Paint::colour(cr, look.body.shade(-0.1));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, top + bw * 0.75, bw * 0.2, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0xffffff, 0.85));
    cairo_fill(cr);
}

// Sizes rise evenly over all kinds and levels, from 90 at step 0 to 220 at step 19. Level 4 of
// kind 0 is 117 and level 0 of kind 1 is 124, so a better weapon always has the larger net. This
// holds for kinds 0 to 3 and levels 0 to 4.
void WeaponPainter::netSize(int kind, int level, int& w, int& h) {
    int step = kind * 5 + level;  // 0 .. 19
    w = h = 90 + static_cast<int>(std::lround(step * 130.0 / 19));
}

void WeaponPainter::net(cairo_t* cr, double w, double h, int kind, int level) {
    const Look& look = kLooks[kind];
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    Paint::glow(cr, cx, cy, r + 3, look.glow.withAlpha(0.45));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Paint::fillRadial(cr, cx, cy, r, Rgba::hex(0xffffff, 0.05), look.glow.withAlpha(0.3));
    cairo_new_path(cr);
    // Mesh: two families of curved strings, denser for bigger nets.
    cairo_save(cr);
    // The strings run to 1.2 r, past the net, so they are clipped to its circle. The matching
    // restore below lifts the clip before the rim is drawn.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    int lines = 5 + level + kind;
    // Thickness follows the radius but stays at least 1.6, which applies up to a radius of about
    // 73, so small nets keep visible strings.
    double line = std::max(1.6, r * 0.022);
    for (int fam = 0; fam < 2; ++fam) {
        for (int i = -lines; i <= lines; ++i) {
            // Offsets reach 1.82 r on either side, and strings beyond r are clipped away. With 5
            // lines and r 41 the spacing is 14.9, so five strings per family show.
            double off = i * r / (lines * 0.55);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, fam == 0 ? M_PI / 4 : -M_PI / 4);
            cairo_move_to(cr, off, -r * 1.2);
            cairo_curve_to(cr, off * 1.12, -r * 0.4, off * 1.12, r * 0.4, off, r * 1.2);
            // Restoring drops the rotation but not the path, which cairo keeps outside the saved
            // state. All strings thus gather in one path and are stroked together, so the
            // translucent dark edge does not get darker at crossings.
            cairo_restore(cr);
        }
    }
    Paint::stroke(cr, line * 2.2, look.body.shade(-0.55).withAlpha(0.8));
    Paint::stroke(cr, line, look.trim);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Rope rim with knots.
    cairo_arc(cr, cx, cy, r - line * 2, 0, 2 * M_PI);
    Paint::stroke(cr, line * 5, look.body.shade(-0.55));
    Paint::stroke(cr, line * 3, look.body.shade(0.2));
    cairo_new_path(cr);
    int knots = 10 + 2 * level;
    for (int i = 0; i < knots; ++i) {
        double a = i * 2 * M_PI / knots;
        double kx = cx + std::cos(a) * (r - line * 2), ky = cy + std::sin(a) * (r - line * 2);
        cairo_arc(cr, kx, ky, line * 2.4, 0, 2 * M_PI);
        Paint::stroke(cr, 1.5, kInk);
        Paint::fillRadial(cr, kx - 1, ky - 1, line * 3, look.trim, look.body.shade(-0.3));
        cairo_new_path(cr);
    }
    // Sparkles round the rim.
    Rng rng(static_cast<uint64_t>(kind * 10 + level + 1));
    for (int i = 0; i < 4 + level; ++i) {
        double a = rng.range(0, 2 * M_PI);
        double s = r * rng.range(0.06, 0.1);
        Paint::star(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, s, s * 0.25, 4);
        Paint::colour(cr, Rgba::hex(0xffffff));
        cairo_fill(cr);
    }
}

// Fits a level 2 cannon at rest into the icon. The scale is worked out for the upright cannon,
// before the turn of 0.35 radians.
void WeaponPainter::icon(cairo_t* cr, double w, double h, int kind) {
    int cw, ch;
    cannonSize(kind, 2, cw, ch);
    double s = std::min(w / cw, h / ch) * 0.95;
    cairo_save(cr);
    // Cairo applies these steps to the drawing in reverse: the cannon's centre moves to the
    // origin, is scaled and turned there, and then goes to the middle of the icon. Another order
    // would make it swing away from the centre.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.35);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -cw / 2.0, -ch / 2.0);
    cannon(cr, cw, ch, kind, kind == 4 ? 0 : 2, 0);
    cairo_restore(cr);
}

// Works like icon, but with the level 4 cannon, a stronger turn and a glow that is drawn first, in
// untransformed coordinates, so that it lies behind.
void WeaponPainter::showcase(cairo_t* cr, double w, double h, int kind) {
    Paint::glow(cr, w / 2, h / 2, w * 0.5, kLooks[kind].glow.withAlpha(0.75));
    int cw, ch;
    cannonSize(kind, 4, cw, ch);
    double s = std::min(w / cw, h / ch) * 0.98;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.5);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -cw / 2.0, -ch / 2.0);
    cannon(cr, cw, ch, kind, kind == 4 ? 0 : 4, 0);
    cairo_restore(cr);
}

void WeaponPainter::spark(cairo_t* cr, double w, double h, int frame) {
    Rng rng(31 + frame);
    // The opacity alternates between 0.55 and 0.65 on even and odd frames, which makes the light
    // flicker.
    Paint::glow(cr, w / 2, h * 0.5, w * 0.5, Rgba::hex(0x7ff8ff, 0.55 + 0.1 * (frame % 2)));
    for (int i = 0; i < 2; ++i) {
        zigzag(cr, rng, w / 2 + rng.range(-6, 6), h - 4, w / 2 + rng.range(-10, 10), 6, 5, 8);
        Paint::stroke(cr, 5, Rgba::hex(0x3fd8ff, 0.8));
        Paint::stroke(cr, 2, Rgba::hex(0xffffff));
        cairo_new_path(cr);
    }
}

// One frame of the build-up. Here t runs from 1 / frames to exactly 1 on the last frame, so frames
// must not be 0; the core grows with it to 0.42 R.
void WeaponPainter::charge(cairo_t* cr, double w, double h, int frame, int frames) {
    double t = static_cast<double>(frame + 1) / frames;
    double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 2;
    Paint::glow(cr, cx, cy, R * (0.5 + 0.5 * t), Rgba::hex(0x7ff8ff, 0.8));
    cairo_arc(cr, cx, cy, R * (0.12 + 0.3 * t), 0, 2 * M_PI);
    Paint::fillRadial(cr, cx, cy, R * (0.12 + 0.3 * t), Rgba::hex(0xffffff), Rgba::hex(0x3fd8ff, 0.9));
    cairo_new_path(cr);
    // Particles spiralling in.
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + frame * 0.45;
        // Each particle moves from 0.95 R in towards 0.45 R and then jumps back out. The offset of
        // 0.125 spreads the eight over one cycle, so they do not all jump on the same frame.
        double d = R * (0.95 - 0.5 * std::fmod(t + i * 0.125, 1.0));
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 3 + 2 * t, 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0xe0ffff));
        cairo_fill(cr);
    }
    Rng rng(77 + frame);
    for (int i = 0; i < 3; ++i) {
        double a = rng.range(0, 2 * M_PI);
        zigzag(cr, rng, cx, cy, cx + std::cos(a) * R * 0.9, cy + std::sin(a) * R * 0.9, 4, 6);
        Paint::stroke(cr, 2, Rgba::hex(0xffffff, 0.8));
        cairo_new_path(cr);
    }
}

// The counterpart of charge: the ring widens to 0.9 R while the light fades. Its line thins to 8 *
// 0.2 = 1.6 on the last frame, so it never vanishes completely.
void WeaponPainter::chargeRelease(cairo_t* cr, double w, double h, int frame, int frames) {
    double t = static_cast<double>(frame + 1) / frames;
    double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 2;
    Paint::glow(cr, cx, cy, R, Rgba::hex(0xffffff, 1 - 0.5 * t));
    cairo_arc(cr, cx, cy, R * (0.3 + 0.6 * t), 0, 2 * M_PI);
    Paint::stroke(cr, 8 * (1.2 - t), Rgba::hex(0x9ffcff, 0.95));
    cairo_new_path(cr);
    Paint::star(cr, cx, cy, R * (0.5 + 0.4 * t), R * 0.12, 8, frame * 0.2);
    Paint::colour(cr, Rgba::hex(0xffffff, 0.9));
    cairo_fill(cr);
}

void WeaponPainter::beam(cairo_t* cr, double w, double h, int frame, int frames) {
    double t = static_cast<double>(frame + 1) / frames;
    double cx = w / 2;
    // The beam opens quickly and then holds: it is at full width once t reaches 0.625. With 8
    // frames the first is 0.48 w wide and the fifth is the first at full width.
    double width = w * (0.35 + 0.65 * std::min(1.0, t * 1.6));
    // The beam runs from just above its foot at the muzzle to just below the frame's top.
    const double top = kClearMargin + 4, foot = h - kClearMargin - 2;
    // Outer glow band, brightest at the centre line.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - width / 2, 0, cx + width / 2, 0);
    // Opacity falls to 0 at both sides, so the beam has no hard edge even when it is as wide as
    // the frame.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.7, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 0.3, 0.85, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.3, 0.85, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.7, 1, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, cx - width * 0.2, foot);
    cairo_line_to(cr, cx - width / 2, h * 0.85);
    cairo_line_to(cr, cx - width / 2, top);
    cairo_line_to(cr, cx + width / 2, top);
    cairo_line_to(cr, cx + width / 2, h * 0.85);
    cairo_line_to(cr, cx + width * 0.2, foot);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Lightning strands along the beam, new shapes every frame.
    Rng rng(500 + frame);
    // Every frame adds one strand, so the beam grows wilder as it goes on.
    int strands = 3 + frame;
    for (int i = 0; i < strands; ++i) {
        double x0 = cx + rng.range(-6, 6), x1 = cx + rng.range(-width * 0.35, width * 0.35);
        zigzag(cr, rng, x0, foot - 4, x1, top + 4, 24, width * 0.22);
        Paint::stroke(cr, 7, Rgba::hex(0x5fd8ff, 0.6));
        Paint::stroke(cr, 2.5, Rgba::hex(0xffffff));
        cairo_new_path(cr);
    }
    // White core.
    cairo_rectangle(cr, cx - width * 0.06, top, width * 0.12, foot - top);
    Paint::colour(cr, Rgba::hex(0xffffff, 0.9));
    cairo_fill(cr);
    // A flat oval of light where the beam leaves the muzzle.
    cairo_save(cr);
    cairo_translate(cr, cx, foot - 22);
    // Scaling turns the unit circle into an oval w - 8 wide and 40 high, whose lower end stays 2
    // units above foot.
    cairo_scale(cr, w / 2 - 4, 20);
    Paint::glow(cr, 0, 0, 1, Rgba::hex(0xffffff, 0.9));
    cairo_restore(cr);
}
