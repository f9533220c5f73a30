/*
 * Lays out text with pango and paints it with cairo as shadow, outline and gradient fill.
 * Measuring and drawing both build their layout through makeLayout, so a size found by fit or
 * fittedSize holds for the drawn text too. drawFitted chains the steps: fittedSize shrinks the
 * font until the inked glyphs and their decoration fit the box, then draw centres the result.
 */
#include "tools/assetgen/Text.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace {

// Latin letters from DejaVu Sans (a real bold), Chinese from the Droid fallback face, which has
// no Latin letters of its own.
const char* const kFamily = "DejaVu Sans,Droid Sans Fallback,WenQuanYi Micro Hei";

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, double px, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Hinting off so glyph outlines are identical at every position and on every machine.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout has to be told that its context's font options changed, or it could keep using
    // what it computed before.
    pango_layout_context_changed(layout);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, kFamily);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Absolute size is in pango units of 1/1024 pixel, so 10 px becomes 10240 and the screen's DPI
    // plays no part.
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// A scratch context for measuring.
struct Scratch {
    // Declared before cr, because members are initialised in order and the context needs the
    // surface. Its tiny size does not limit measuring, as nothing is painted on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    ~Scratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

}  // namespace

void Text::measure(const std::string& text, double px, bool bold, double& w, double& h) {
    Scratch s;
    PangoLayout* layout = makeLayout(s.cr, text, px, bold);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    w = logical.width;
    h = logical.height;
    g_object_unref(layout);
}

void Text::measureInk(const std::string& text, double px, bool bold, double& w, double& h) {
    Scratch s;
    PangoLayout* layout = makeLayout(s.cr, text, px, bold);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    w = ink.width;
    h = ink.height;
    g_object_unref(layout);
}

// Tries sizes 6% apart, for example 100, 94, 88.36, and returns the first that fits. The search
// ends once px is 6 or less, and that last size is returned without being measured.
double Text::fit(const std::string& text, double maxPx, double maxW, double maxH, bool bold) {
    double px = maxPx;
    while (px > 6) {
        double w, h;
        measure(text, px, bold, w, h);
        if (w <= maxW && h <= maxH) break;
        px *= 0.94;
    }
    return px;
}

void Text::draw(cairo_t* cr, const std::string& text, double cx, double cy, double px, const Style& style,
                bool inkCentre) {
    cairo_save(cr);
    PangoLayout* layout = makeLayout(cr, text, px, style.bold);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The layout is placed by its top left corner, so the box's own offset is taken off as well as
    // half its width. With cx 50, ink.x 2 and ink.width 20, x is 38 and the ink spans 40 to 60.
    double x = inkCentre ? cx - ink.x - ink.width / 2.0 : cx - logical.x - logical.width / 2.0;
    double y = inkCentre ? cy - ink.y - ink.height / 2.0 : cy - logical.y - logical.height / 2.0;
    double ow = style.outlineWidth * px;

    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow > 0) {
        cairo_move_to(cr, x, y + style.shadow * px);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        if (ow > 0) {
            // A stroke straddles the glyph edge, so twice the width leaves ow showing outside it.
            cairo_set_line_width(cr, ow * 2);
            cairo_stroke_preserve(cr);
        }
        // Filling also clears the path, so the glyphs below start a fresh one at the unshifted
        // position.
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (ow > 0) {
        cairo_set_line_width(cr, ow * 2);
        cairo_set_source_rgba(cr, style.outline.r, style.outline.g, style.outline.b, style.outline.a);
        // Stroked before the fill so that the fill covers the inner half of the line and the
        // letters keep their full weight. The path is preserved for that fill.
        cairo_stroke_preserve(cr);
    }
    // The gradient runs over the inked height, not the line height, so the glyphs show the full
    // range from top to bottom colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + ink.y, 0, y + ink.y + ink.height);
    cairo_pattern_add_color_stop_rgba(p, 0, style.top.r, style.top.g, style.top.b, style.top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, style.bottom.r, style.bottom.g, style.bottom.b, style.bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    g_object_unref(layout);
    cairo_restore(cr);
}

double Text::fittedSize(const std::string& text, double w, double h, double maxPx, const Style& style) {
    // Fitted by the inked glyphs: CJK lines carry much more leading than Latin ones, and a label
    // should fill its picture in both languages.
    double pad = style.outlineWidth + style.shadow * 0.5 + 0.02;
    double px = maxPx * 1.6;
    while (px > 6) {
        double tw, th;
        measureInk(text, px, style.bold, tw, th);
        // The padding is a share of the font size and counts on both sides. With outlineWidth 0.1
        // and shadow 0.06, pad is 0.15, so at 40 px the text needs 12 more in width and height.
        if (tw + pad * px * 2 <= w && th + pad * px * 2 <= h) break;
        px *= 0.96;
    }
    return px;
}

void Text::drawFitted(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double maxPx,
                      const Style& style) {
    double px = fittedSize(text, w, h, maxPx, style);
    // Raised by half the shadow's drop so that letters and shadow together sit in the middle,
    // matching the half shadow in fittedSize's padding.
    draw(cr, text, x + w / 2, y + h / 2 - style.shadow * px * 0.5, px, style, true);
}
