#pragma once

#include "tools/assetgen/Rgba.h"

#include <cairo.h>

#include <string>

// Writing on pictures with pango and the game's CJK-capable font. Text is drawn centred on a
// point with a gradient fill, a thick outline and a soft drop shadow, as casual games letter it.
class Text {
public:
    struct Style {
        Rgba top = Rgba::hex(0xffffff);
        Rgba bottom = Rgba::hex(0xffffff);
        Rgba outline = Rgba::hex(0x3a1a06);
        double outlineWidth = 0;  // as a fraction of the font size
        bool bold = true;
        double shadow = 0.06;  // drop of the shadow as a fraction of the font size; 0 = none
    };

    // The largest font size, at most maxPx, at which text fits into maxW x maxH.
    static double fit(const std::string& text, double maxPx, double maxW, double maxH, bool bold = true);
    // Layout size of text at px (line height included).
    static void measure(const std::string& text, double px, bool bold, double& w, double& h);
    // Size of the inked glyphs alone.
    static void measureInk(const std::string& text, double px, bool bold, double& w, double& h);
    // Centred on (cx, cy): by the layout box, or by the inked glyphs when inkCentre is set
    // (labels look centred; digit cells keep one baseline).
    static void draw(cairo_t* cr, const std::string& text, double cx, double cy, double px, const Style& style,
                     bool inkCentre = false);
    // The size drawFitted gives text in a w x h box (never above 1.6 maxPx).
    static double fittedSize(const std::string& text, double w, double h, double maxPx, const Style& style);
    // Fits text into the box (x, y, w, h) and draws it centred there.
    static void drawFitted(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double maxPx,
                           const Style& style);
};
