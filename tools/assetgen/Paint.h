#pragma once

#include "tools/assetgen/Rgba.h"

#include <cairo.h>

// Drawing primitives shared by every painter: paths, gradient fills, glossy finishes and glows.
// All work on the current cairo path and context; none leaves the context state changed.
class Paint {
public:
    static void colour(cairo_t* cr, const Rgba& c);
    static void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
    // Quadratic curve from the current point through control (qx, qy) to (x, y).
    static void quadTo(cairo_t* cr, double qx, double qy, double x, double y);
    static void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

    // Fills the current path (kept) with a vertical gradient from top to bottom colour.
    static void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
    // Fills the current path (kept) with a radial gradient around (cx, cy).
    static void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);
    // Strokes the current path (kept).
    static void stroke(cairo_t* cr, double width, const Rgba& c);
    // A soft round light that fades to nothing at radius r.
    static void glow(cairo_t* cr, double cx, double cy, double r, const Rgba& c);
    // A soft shadow of a rounded rectangle, offset downward.
    static void shadowRect(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha);

    // A rounded glossy slab: dark outline, gradient body, bright upper sheen; the base of buttons,
    // bars and panels. pressed darkens it and drops the sheen.
    static void glossyRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base,
                           bool pressed = false, double outline = 3.0);
    static void glossyCircle(cairo_t* cr, double cx, double cy, double radius, const Rgba& base, bool pressed = false,
                             double outline = 3.0);
};
