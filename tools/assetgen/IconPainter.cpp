/*
 * Draws one symbol per Icon value as vector shapes, centred on a given point and scaled by one
 * size s. A single switch holds all of them, with coordinates written as fractions of s around the
 * origin, so the same code serves any size. Closed shapes mostly go through ink, while open lines
 * are stroked twice, first wide in the rim colour and then narrower on top. State such as clip,
 * line cap and fill rule is undone by the closing restore, but cairo's current path is not part of
 * that state, so each case has to leave it empty.
 */
#include "tools/assetgen/IconPainter.h"

#include "tools/assetgen/Paint.h"

#include <cmath>

namespace {

// Fills the current path with the glyph colour over a rim stroke.
void ink(cairo_t* cr, const Rgba& fill, const Rgba& rim, double rimWidth) {
    // The stroke is centred on the outline and the fill then covers its inner half, so about half
    // of rimWidth stays visible. The stroke keeps the path for the fill, and the fill clears it
    // for the next shape.
    Paint::stroke(cr, rimWidth, rim);
    Paint::colour(cr, fill);
    cairo_fill(cr);
}

// Only builds the outline, s tall and centred on the origin; the caller inks it.
void lightningPath(cairo_t* cr, double s) {
    cairo_move_to(cr, 0.10 * s, -0.50 * s);
    cairo_line_to(cr, -0.30 * s, 0.06 * s);
    cairo_line_to(cr, -0.02 * s, 0.06 * s);
    cairo_line_to(cr, -0.12 * s, 0.50 * s);
    cairo_line_to(cr, 0.32 * s, -0.10 * s);
    cairo_line_to(cr, 0.04 * s, -0.10 * s);
    cairo_close_path(cr);
}

}  // namespace

// The caller's fill is not used by every icon: trophy, lightning, snowflake, flame, coins,
// crosshair, hourglass and scroll bring their own colours and take only the rim from outside.
void IconPainter::draw(cairo_t* cr, Icon icon, double cx, double cy, double s, const Rgba& fill, const Rgba& rim) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rim grows with the icon but never drops below 2, so small icons keep an outline: s = 50
    // gives 4.5, while s = 20 would give 1.8 and is raised to 2.
    double rw = std::max(2.0, s * 0.09);
    // With the even-odd rule an area covered by two shapes of one path stays unfilled. The gear's
    // hole depends on this, and a case whose shapes must merge has to switch to the winding rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    switch (icon) {
        case Icon::Camera:
            // Body and viewfinder bump overlap by 0.03 s. Even-odd leaves that strip unfilled, so
            // it keeps the rim colour and reads as a seam between the two.
            Paint::roundRect(cr, -0.45 * s, -0.25 * s, 0.9 * s, 0.62 * s, 0.1 * s);
            Paint::roundRect(cr, -0.18 * s, -0.38 * s, 0.36 * s, 0.16 * s, 0.04 * s);
            ink(cr, fill, rim, rw);
            cairo_arc(cr, 0, 0.06 * s, 0.2 * s, 0, 2 * M_PI);
            Paint::colour(cr, rim);
            cairo_fill(cr);
            cairo_arc(cr, 0, 0.06 * s, 0.12 * s, 0, 2 * M_PI);
            Paint::colour(cr, Rgba::hex(0x8fd3ff));
            cairo_fill(cr);
            cairo_arc(cr, -0.04 * s, 0.02 * s, 0.04 * s, 0, 2 * M_PI);
            Paint::colour(cr, Rgba::hex(0xffffff));
            cairo_fill(cr);
            break;
        case Icon::PropBag:
            // A gift box: the props column.
            Paint::roundRect(cr, -0.38 * s, -0.12 * s, 0.76 * s, 0.5 * s, 0.06 * s);
            // The lid overlaps the box by 0.04 s, and the unfilled strip becomes the dark line
            // under the lid. The ribbon painted afterwards runs from the lid's top to the box's
            // bottom.
            Paint::roundRect(cr, -0.44 * s, -0.28 * s, 0.88 * s, 0.2 * s, 0.05 * s);
            ink(cr, fill, rim, rw);
            cairo_rectangle(cr, -0.07 * s, -0.28 * s, 0.14 * s, 0.66 * s);
            Paint::colour(cr, Rgba::hex(0xe63946));
            cairo_fill(cr);
            Paint::ellipse(cr, -0.15 * s, -0.36 * s, 0.14 * s, 0.09 * s);
            Paint::ellipse(cr, 0.15 * s, -0.36 * s, 0.14 * s, 0.09 * s);
            ink(cr, Rgba::hex(0xe63946), rim, rw * 0.7);
            break;
        case Icon::Pause:
            Paint::roundRect(cr, -0.3 * s, -0.36 * s, 0.2 * s, 0.72 * s, 0.05 * s);
            Paint::roundRect(cr, 0.1 * s, -0.36 * s, 0.2 * s, 0.72 * s, 0.05 * s);
            ink(cr, fill, rim, rw);
            break;
        case Icon::Plus:
            Paint::roundRect(cr, -0.4 * s, -0.12 * s, 0.8 * s, 0.24 * s, 0.06 * s);
            Paint::roundRect(cr, -0.12 * s, -0.4 * s, 0.24 * s, 0.8 * s, 0.06 * s);
            // The bars cross in the middle, where even-odd would leave a square hole of 0.24 s.
            // The rim is stroked first, so filling both bars also hides the rim lines that run
            // through the crossing.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            Paint::stroke(cr, rw, rim);
            cairo_new_path(cr);
            Paint::roundRect(cr, -0.4 * s, -0.12 * s, 0.8 * s, 0.24 * s, 0.06 * s);
            Paint::roundRect(cr, -0.12 * s, -0.4 * s, 0.24 * s, 0.8 * s, 0.06 * s);
            Paint::colour(cr, fill);
            cairo_fill(cr);
            break;
        case Icon::Minus:
            Paint::roundRect(cr, -0.4 * s, -0.12 * s, 0.8 * s, 0.24 * s, 0.06 * s);
            ink(cr, fill, rim, rw);
            break;
        case Icon::Cart:
            cairo_move_to(cr, -0.48 * s, -0.34 * s);
            cairo_line_to(cr, -0.32 * s, -0.34 * s);
            cairo_line_to(cr, -0.2 * s, 0.16 * s);
            cairo_line_to(cr, 0.36 * s, 0.16 * s);
            cairo_line_to(cr, 0.46 * s, -0.2 * s);
            cairo_line_to(cr, -0.26 * s, -0.2 * s);
            // The basket is an open line and cannot be inked as a shape. At s = 100 the strokes
            // are 21.6 and 9.9 wide, which leaves a rim of 5.85 on each side.
            Paint::stroke(cr, rw * 2.4, rim);
            Paint::stroke(cr, rw * 1.1, fill);
            cairo_new_path(cr);
            cairo_arc(cr, -0.12 * s, 0.32 * s, 0.08 * s, 0, 2 * M_PI);
            // Starts the second wheel on its own; otherwise cairo would join it to the first by a
            // straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.3 * s, 0.32 * s, 0.08 * s, 0, 2 * M_PI);
            ink(cr, fill, rim, rw);
            break;
        case Icon::Help: {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The hook starts at the left, passes over the top and ends at the lower right, from
            // where the line leads back to the middle as the stem. Round caps soften both ends.
            cairo_arc(cr, 0, -0.14 * s, 0.2 * s, M_PI * 1.05, M_PI * 2.35);
            cairo_line_to(cr, 0, 0.14 * s);
            Paint::stroke(cr, 0.24 * s, rim);
            Paint::stroke(cr, 0.13 * s, fill);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0.34 * s, 0.09 * s, 0, 2 * M_PI);
            ink(cr, fill, rim, rw);
            break;
        }
        case Icon::Trophy:
            cairo_move_to(cr, -0.28 * s, -0.38 * s);
            cairo_line_to(cr, 0.28 * s, -0.38 * s);
            cairo_curve_to(cr, 0.28 * s, 0.0, 0.1 * s, 0.1 * s, 0.06 * s, 0.12 * s);
            cairo_line_to(cr, 0.06 * s, 0.26 * s);
            cairo_line_to(cr, 0.2 * s, 0.3 * s);
            cairo_line_to(cr, 0.2 * s, 0.4 * s);
            cairo_line_to(cr, -0.2 * s, 0.4 * s);
            cairo_line_to(cr, -0.2 * s, 0.3 * s);
            cairo_line_to(cr, -0.06 * s, 0.26 * s);
            cairo_line_to(cr, -0.06 * s, 0.12 * s);
            cairo_curve_to(cr, -0.1 * s, 0.1 * s, -0.28 * s, 0.0, -0.28 * s, -0.38 * s);
            cairo_close_path(cr);
            ink(cr, Rgba::hex(0xffd23f), rim, rw);
            // The two handles are mirror images: the left half circle is traced forwards, the
            // right one backwards through angle 0. They are stroked after the cup and so lie over
            // its edge.
            cairo_arc(cr, -0.3 * s, -0.2 * s, 0.12 * s, M_PI / 2, M_PI * 1.5);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, 0.3 * s, -0.2 * s, 0.12 * s, M_PI / 2, -M_PI / 2);
            Paint::stroke(cr, rw * 1.6, rim);
            Paint::stroke(cr, rw * 0.6, Rgba::hex(0xffd23f));
            cairo_new_path(cr);
            Paint::star(cr, 0, -0.16 * s, 0.12 * s, 0.05 * s, 5);
            Paint::colour(cr, Rgba::hex(0xfff6c2));
            cairo_fill(cr);
            break;
        case Icon::Gear: {
            cairo_new_sub_path(cr);
            int teeth = 8;
            for (int i = 0; i < teeth * 4; ++i) {
                double a = i * 2 * M_PI / (teeth * 4);
                // Four points make one tooth, two on the outer radius and two on the inner. With 8
                // teeth the points are 11.25 degrees apart: 0 and 11.25 lie outside, 22.5 and
                // 33.75 inside, and the next tooth begins at 45.
                double r = (i % 4 < 2) ? 0.44 * s : 0.33 * s;
                cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            cairo_close_path(cr);
            // A separate circle within the same path, which even-odd turns into the axle hole.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 0.15 * s, 0, 2 * M_PI);
            ink(cr, fill, rim, rw);
            break;
        }
        case Icon::Grid:
            // Cells of 0.34 s at steps of 0.42 s span -0.38 s to 0.38 s. The gap of 0.08 s is
            // narrower than two half rims, so it is filled entirely with the rim colour.
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    Paint::roundRect(cr, (-0.38 + i * 0.42) * s, (-0.38 + j * 0.42) * s, 0.34 * s, 0.34 * s, 0.08 * s);
            ink(cr, fill, rim, rw);
            break;
        case Icon::Close:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Both diagonals form one path, so the whole rim is down before the lighter stroke.
            // Stroked one after the other, the second rim would cut across the first bar.
            cairo_move_to(cr, -0.28 * s, -0.28 * s);
            cairo_line_to(cr, 0.28 * s, 0.28 * s);
            cairo_move_to(cr, 0.28 * s, -0.28 * s);
            cairo_line_to(cr, -0.28 * s, 0.28 * s);
            Paint::stroke(cr, 0.3 * s, rim);
            Paint::stroke(cr, 0.17 * s, fill);
            cairo_new_path(cr);
            break;
        case Icon::Play:
            Paint::roundRect(cr, -0.46 * s, -0.32 * s, 0.92 * s, 0.64 * s, 0.12 * s);
            ink(cr, fill, rim, rw);
            cairo_move_to(cr, -0.12 * s, -0.18 * s);
            cairo_line_to(cr, 0.2 * s, 0);
            cairo_line_to(cr, -0.12 * s, 0.18 * s);
            cairo_close_path(cr);
            Paint::colour(cr, Rgba::hex(0xe63946));
            cairo_fill(cr);
            break;
        case Icon::Back:
            cairo_move_to(cr, -0.42 * s, 0);
            cairo_line_to(cr, -0.04 * s, -0.36 * s);
            cairo_line_to(cr, -0.04 * s, -0.14 * s);
            cairo_line_to(cr, 0.4 * s, -0.14 * s);
            cairo_line_to(cr, 0.4 * s, 0.14 * s);
            cairo_line_to(cr, -0.04 * s, 0.14 * s);
            cairo_line_to(cr, -0.04 * s, 0.36 * s);
            cairo_close_path(cr);
            ink(cr, fill, rim, rw);
            break;
        case Icon::Lightning:
            lightningPath(cr, s);
            ink(cr, Rgba::hex(0xfff36b), rim, rw);
            break;
        case Icon::Snowflake:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Six arms 60 degrees apart, each with two side twigs that leave it at 0.26 s, turned
            // 0.7 radians to either side. All of them share one path, so no arm's rim covers
            // another arm.
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                double ca = std::cos(a), sa = std::sin(a);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, 0.44 * s * ca, 0.44 * s * sa);
                for (int side = -1; side <= 1; side += 2) {
                    double b = a + side * 0.7;
                    cairo_move_to(cr, 0.26 * s * ca, 0.26 * s * sa);
                    cairo_line_to(cr, 0.26 * s * ca + 0.14 * s * std::cos(b), 0.26 * s * sa + 0.14 * s * std::sin(b));
                }
            }
            Paint::stroke(cr, 0.16 * s, rim);
            Paint::stroke(cr, 0.08 * s, Rgba::hex(0xdff6ff));
            cairo_new_path(cr);
            break;
        case Icon::Flame:
            cairo_move_to(cr, 0, -0.46 * s);
            cairo_curve_to(cr, 0.2 * s, -0.2 * s, 0.42 * s, -0.02 * s, 0.34 * s, 0.22 * s);
            cairo_curve_to(cr, 0.28 * s, 0.42 * s, 0.1 * s, 0.46 * s, 0, 0.46 * s);
            cairo_curve_to(cr, -0.1 * s, 0.46 * s, -0.32 * s, 0.42 * s, -0.36 * s, 0.2 * s);
            cairo_curve_to(cr, -0.4 * s, 0.0, -0.2 * s, -0.1 * s, -0.16 * s, -0.24 * s);
            cairo_curve_to(cr, -0.06 * s, -0.1 * s, -0.02 * s, -0.28 * s, 0, -0.46 * s);
            cairo_close_path(cr);
            // Done by hand instead of through ink because the body takes a vertical gradient; the
            // path must then be cleared before the bright core is added.
            Paint::stroke(cr, rw, rim);
            Paint::fillVertical(cr, -0.46 * s, 0.46 * s, Rgba::hex(0xffe14d), Rgba::hex(0xff4b1f));
            cairo_new_path(cr);
            Paint::ellipse(cr, 0, 0.22 * s, 0.14 * s, 0.2 * s);
            Paint::colour(cr, Rgba::hex(0xfff7b0));
            cairo_fill(cr);
            break;
        case Icon::Net:
            cairo_arc(cr, 0, 0, 0.42 * s, 0, 2 * M_PI);
            Paint::stroke(cr, rw * 2.2, rim);
            Paint::stroke(cr, rw, fill);
            cairo_new_path(cr);
            // An inner save, so that the clip to the hoop ends with the mesh.
            cairo_save(cr);
            cairo_arc(cr, 0, 0, 0.42 * s, 0, 2 * M_PI);
            cairo_clip(cr);
            // Seven lines in each direction, 0.14 s apart. They run from edge to edge of the
            // icon's square and rely on the clip to end at the hoop.
            for (int i = -3; i <= 3; ++i) {
                cairo_move_to(cr, i * 0.14 * s - 0.5 * s, -0.5 * s);
                cairo_line_to(cr, i * 0.14 * s + 0.5 * s, 0.5 * s);
                cairo_move_to(cr, i * 0.14 * s + 0.5 * s, -0.5 * s);
                cairo_line_to(cr, i * 0.14 * s - 0.5 * s, 0.5 * s);
            }
            Paint::stroke(cr, rw * 1.5, rim);
            Paint::stroke(cr, rw * 0.6, fill);
            cairo_new_path(cr);
            cairo_restore(cr);
            break;
        case Icon::Double:
            // Each coin is inked on its own, so the front one covers the back one; in a shared
            // path their overlap would be left unfilled.
            cairo_arc(cr, -0.12 * s, 0.05 * s, 0.3 * s, 0, 2 * M_PI);
            ink(cr, Rgba::hex(0xffc93c), rim, rw);
            cairo_arc(cr, 0.12 * s, -0.08 * s, 0.3 * s, 0, 2 * M_PI);
            ink(cr, Rgba::hex(0xffdd57), rim, rw);
            break;
        case Icon::Crosshair:
            cairo_arc(cr, 0, 0, 0.34 * s, 0, 2 * M_PI);
            // Each arm runs from 0.48 s to 0.16 s, crossing the ring at 0.34 s and leaving the
            // centre open. The move also keeps the arm from being joined to the ring.
            cairo_move_to(cr, 0, -0.48 * s);
            cairo_line_to(cr, 0, -0.16 * s);
            cairo_move_to(cr, 0, 0.48 * s);
            cairo_line_to(cr, 0, 0.16 * s);
            cairo_move_to(cr, -0.48 * s, 0);
            cairo_line_to(cr, -0.16 * s, 0);
            cairo_move_to(cr, 0.48 * s, 0);
            cairo_line_to(cr, 0.16 * s, 0);
            Paint::stroke(cr, rw * 2.2, rim);
            Paint::stroke(cr, rw, Rgba::hex(0xff5a4e));
            cairo_new_path(cr);
            break;
        case Icon::Hourglass:
            cairo_move_to(cr, -0.3 * s, -0.42 * s);
            cairo_line_to(cr, 0.3 * s, -0.42 * s);
            cairo_line_to(cr, 0.04 * s, 0);
            cairo_line_to(cr, 0.3 * s, 0.42 * s);
            cairo_line_to(cr, -0.3 * s, 0.42 * s);
            cairo_line_to(cr, -0.04 * s, 0);
            cairo_close_path(cr);
            ink(cr, Rgba::hex(0xdff3ff), rim, rw);
            // The sand is a small heap in the lower half, kept 0.06 s above the bottom edge so
            // that the glass shows around it.
            cairo_move_to(cr, -0.16 * s, 0.36 * s);
            cairo_line_to(cr, 0.16 * s, 0.36 * s);
            cairo_line_to(cr, 0, 0.14 * s);
            cairo_close_path(cr);
            Paint::colour(cr, Rgba::hex(0xffc93c));
            cairo_fill(cr);
            break;
        case Icon::Scroll:
            Paint::roundRect(cr, -0.32 * s, -0.4 * s, 0.64 * s, 0.8 * s, 0.08 * s);
            ink(cr, Rgba::hex(0xfff1c9), rim, rw);
            // Three lines of writing at -0.2 s, -0.02 s and 0.16 s.
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -0.18 * s, (-0.2 + i * 0.18) * s);
                cairo_line_to(cr, 0.18 * s, (-0.2 + i * 0.18) * s);
            }
            Paint::stroke(cr, rw * 0.9, Rgba::hex(0xb07a3a));
            cairo_new_path(cr);
            break;
        case Icon::Exclamation:
            // The bar ends at 0.14 s and the dot begins at 0.22 s; together they are 0.84 s tall,
            // evenly placed about the centre.
            Paint::roundRect(cr, -0.1 * s, -0.42 * s, 0.2 * s, 0.56 * s, 0.08 * s);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0.32 * s, 0.1 * s, 0, 2 * M_PI);
            ink(cr, fill, rim, rw);
            break;
        case Icon::Save:
            cairo_move_to(cr, -0.12 * s, -0.42 * s);
            cairo_line_to(cr, 0.12 * s, -0.42 * s);
            cairo_line_to(cr, 0.12 * s, -0.06 * s);
            cairo_line_to(cr, 0.28 * s, -0.06 * s);
            cairo_line_to(cr, 0, 0.22 * s);
            cairo_line_to(cr, -0.28 * s, -0.06 * s);
            cairo_line_to(cr, -0.12 * s, -0.06 * s);
            cairo_close_path(cr);
            // The tray starts 0.06 s below the arrow's tip. That is less than the two half rims
            // together, so the dark outlines of arrow and tray meet there.
            Paint::roundRect(cr, -0.42 * s, 0.28 * s, 0.84 * s, 0.14 * s, 0.05 * s);
            ink(cr, fill, rim, rw);
            break;
    }
    cairo_restore(cr);
}
