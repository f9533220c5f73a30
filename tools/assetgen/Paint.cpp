/*
 * Builds and paints cairo paths for the other painters: shapes, gradients, strokes, glows and
 * layered glossy bodies. The shape functions only add to the current path; fillVertical,
 * fillRadial and stroke paint it and keep it, so a caller must call cairo_new_path before the next
 * shape or the old one is painted again. The glossy bodies, shadowRect and glow paint finished
 * pieces and leave the path empty.
 */
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>

void Paint::colour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void Paint::roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is cut to half the shorter side: for 100 x 40 an r of 60 becomes 20, and the ends
    // turn into half circles. cairo joins the four arcs with the straight edges.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Paint::ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the context into an error state that blocks later drawing, so a
    // flat ellipse adds no path.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring here keeps the stretched path but not the stretched scale, so a later stroke has
    // an even width.
    cairo_restore(cr);
}

void Paint::quadTo(cairo_t* cr, double qx, double qy, double x, double y) {
    double x0 = 0, y0 = 0;
    if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
    // Raises the quadratic to cairo's cubic form: each control lies two thirds of the way from an
    // end to (qx, qy). From (0, 0) through (3, 3) to (6, 0) the controls are (2, 2) and (4, 2).
    cairo_curve_to(cr, x0 + 2.0 / 3 * (qx - x0), y0 + 2.0 / 3 * (qy - y0), x + 2.0 / 3 * (qx - x),
                   y + 2.0 / 3 * (qy - y), x, y);
}

void Paint::star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and alternates the two radii; 5 points give 10 corners, 36 degrees
        // apart.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Paint::fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void Paint::fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 0.5));
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void Paint::stroke(cairo_t* cr, double width, const Rgba& c) {
    // Line settings and source colour are put back, but cairo does not save the path with the
    // state, so it survives for a later fill.
    cairo_save(cr);
    colour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
}

void Paint::glow(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    if (r <= 0) return;
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // The arc extends whatever path is current, so glow has to be called with an empty one.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Paint::shadowRect(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha) {
    cairo_save(cr);
    const int steps = 6;
    for (int i = steps; i >= 1; --i) {
        double s = spread * i / steps;
        roundRect(cr, x - s * 0.5, y - s * 0.5 + spread * 0.5, w + s, h + s, r + s);
        // Six faint layers, largest first, pile up towards the middle: alpha 0.35 gives about
        // 0.058 each and about 0.30 where they all overlap.
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Paint::glossyRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base, bool pressed,
                       double outline) {
    cairo_save(cr);
    Rgba body = pressed ? base.shade(-0.22) : base;
    double o = outline;
    // Dark rim, then a lighter bevel, then the body.
    roundRect(cr, x, y, w, h, r);
    // The rim comes from base, not body, so pressing does not change it.
    colour(cr, base.shade(-0.62));
    cairo_fill(cr);
    roundRect(cr, x + o, y + o, w - 2 * o, h - 2 * o, std::max(r - o, 1.0));
    fillVertical(cr, y + o, y + h - o, body.shade(0.35), body.shade(-0.35));
    cairo_new_path(cr);
    double inset = o + std::max(2.0, h * 0.06);
    // Unpressed, the face ends 5 percent of h higher and leaves a thicker lip below; pressing
    // removes that lip, so the slab looks pushed in.
    roundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset - (pressed ? 0 : h * 0.05),
              std::max(r - inset, 1.0));
    fillVertical(cr, y + inset, y + h - inset, body.shade(0.12), body.shade(-0.12));
    cairo_new_path(cr);
    if (!pressed) {
        // Sheen over the upper half.
        roundRect(cr, x + inset + w * 0.04, y + inset + 1, w - 2 * inset - w * 0.08, (h - 2 * inset) * 0.45,
                  std::max(r - inset, 1.0));
        fillVertical(cr, y + inset, y + inset + (h - 2 * inset) * 0.45, Rgba{1, 1, 1, 0.55}, Rgba{1, 1, 1, 0.08});
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

void Paint::glossyCircle(cairo_t* cr, double cx, double cy, double radius, const Rgba& base, bool pressed,
                         double outline) {
    cairo_save(cr);
    Rgba body = pressed ? base.shade(-0.22) : base;
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    colour(cr, base.shade(-0.62));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius - outline, 0, 2 * M_PI);
    fillVertical(cr, cy - radius, cy + radius, body.shade(0.35), body.shade(-0.4));
    cairo_new_path(cr);
    // Radius 50 with outline 3 leaves 50 - 3 - 4.5 = 42.5 for the face. Unpressed, the face sits 3
    // percent of the radius below the centre.
    double inner = radius - outline - std::max(2.0, radius * 0.09);
    cairo_arc(cr, cx, cy + (pressed ? 0 : radius * 0.03), inner, 0, 2 * M_PI);
    fillRadial(cr, cx, cy - inner * 0.3, inner * 1.2, body.shade(0.2), body.shade(-0.15));
    cairo_new_path(cr);
    if (!pressed) {
        ellipse(cr, cx, cy - inner * 0.45, inner * 0.72, inner * 0.42);
        fillVertical(cr, cy - inner * 0.9, cy, Rgba{1, 1, 1, 0.6}, Rgba{1, 1, 1, 0.05});
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}
