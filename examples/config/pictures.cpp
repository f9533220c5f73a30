// Draws the house-ad pictures of the sample configuration into imgs/. Not part of the build:
//   c++ -std=c++17 pictures.cpp $(pkg-config --cflags --libs pangocairo) -o /tmp/pictures && /tmp/pictures imgs
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>

namespace {

// Everything that differs between one game's pictures and another's. `file` is the stem of the
// output names: "reef" gives btn_reef.png, btn_reef_down.png and full_reef.png. Colour parts run
// from 0 to 1; in the background gradients the accent is at the top and the main colour at the
// bottom.
struct Game {
    const char* file;
    const char* title;
    const char* tagline;
    double r, g, b;     // main colour
    double r2, g2, b2;  // accent
    int emblem;         // 0 fish, 1 acorn
};

// Only adds the outline to the path; the caller fills or strokes it. With y pointing down, the
// arcs run clockwise from the top right corner, and cairo joins them with the straight sides. The
// radius should not exceed half the shorter side; at exactly half, as with 38 for a height of 76,
// the ends are half circles.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void emblem(cairo_t* cr, const Game& game, double cx, double cy, double size) {
    cairo_save(cr);
    // Moves before scaling, so the centre stays in the caller's units while the shapes below use
    // units of `size`. The line width scales too: 0.06 at size 62 is about 3.7 pixels.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    cairo_set_line_width(cr, 0.06);
    if (game.emblem == 0) {
        // A fish: body, tail, eye.
        cairo_move_to(cr, -0.55, 0);
        cairo_curve_to(cr, -0.25, -0.45, 0.35, -0.45, 0.5, 0);
        cairo_curve_to(cr, 0.35, 0.45, -0.25, 0.45, -0.55, 0);
        cairo_set_source_rgb(cr, 1.0, 0.62, 0.15);
        // Keeping the path lets the stroke below outline the same shape; that stroke then empties
        // it for the next part.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.35, 0.15, 0.05);
        cairo_stroke(cr);
        // The tail starts at 0.45, inside the body's tip at 0.5, so the two overlap without a gap.
        cairo_move_to(cr, 0.45, 0);
        cairo_line_to(cr, 0.8, -0.3);
        cairo_line_to(cr, 0.8, 0.3);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1.0, 0.45, 0.1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.35, 0.15, 0.05);
        cairo_stroke(cr);
        cairo_arc(cr, -0.3, -0.08, 0.07, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_fill(cr);
    } else {
        // An acorn: nut and cap.
        cairo_save(cr);
        // The squeeze applies only while the circle is added, giving a nut 0.336 by 0.42 in
        // radius. Restoring keeps the path but brings back the even scale, so the outline has the
        // same thickness all round.
        cairo_scale(cr, 0.8, 1.0);
        cairo_arc(cr, 0, 0.12, 0.42, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.85, 0.55, 0.25);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.35, 0.2, 0.08);
        cairo_stroke(cr);
        // Covers y from -0.42 to -0.12 and so hides the top of the nut, which reaches up to -0.30;
        // it has to be drawn after the nut.
        roundedRect(cr, -0.45, -0.42, 0.9, 0.3, 0.14);
        cairo_set_source_rgb(cr, 0.45, 0.28, 0.12);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.25, 0.14, 0.05);
        cairo_stroke(cr);
        // The stem uses the cap's stroke colour and line width, which are still set.
        cairo_move_to(cr, 0, -0.42);
        cairo_line_to(cr, 0.08, -0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Centres the words in a box whose top left corner is (x, y); words too long for `width` wrap onto
// another line.
void text(cairo_t* cr, const std::string& words, const char* font, double x, double y, double width, bool outline) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    // Pango measures in units of 1/PANGO_SCALE, so the width in pixels is multiplied.
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, words.c_str(), -1);
    cairo_move_to(cr, x, y);
    // Taken as a path rather than shown directly, so the letters can be both outlined and filled.
    pango_cairo_layout_path(cr, layout);
    if (outline) {
        cairo_set_source_rgb(cr, 0.15, 0.08, 0.02);
        cairo_set_line_width(cr, 5);
        // Stroked before the fill: the line straddles the letter edges, and the white fill then
        // covers its inner half, leaving about 2.5 of the 5 units showing outside.
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    pango_font_description_free(description);
    g_object_unref(layout);
}

void button(const Game& game, bool pressed, const std::string& path) {
    const int size = 112;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // Darkens only the background gradient; border, emblem and title look the same in both states.
    double dim = pressed ? 0.75 : 1.0;
    // The inset of 4 leaves room for the border, which reaches 2.5 pixels beyond the path. Outside
    // the rounded corners the picture stays transparent.
    roundedRect(cr, 4, 4, size - 8, size - 8, 22);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(fill, 0, game.r2 * dim, game.g2 * dim, game.b2 * dim);
    cairo_pattern_add_color_stop_rgb(fill, 1, game.r * dim, game.g * dim, game.b * dim);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern while it is the source.
    cairo_pattern_destroy(fill);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Raised by 12 to leave room for the title, which starts at y = 76.
    emblem(cr, game, size / 2.0, size / 2.0 - 12, 62);
    text(cr, game.title, "DejaVu Sans Bold 11", 6, size - 36, size - 12, true);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void poster(const Game& game, const std::string& path) {
    const int w = 900, h = 540;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    roundedRect(cr, 0, 0, w, h, 36);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, game.r2, game.g2, game.b2);
    cairo_pattern_add_color_stop_rgb(sky, 1, game.r, game.g, game.b);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // A row from x = 90 to 840, with heights that wave by up to 30 around 420 and sizes that cycle
    // through 70, 82 and 94. It is drawn first, so the large emblem, the texts and the button lie
    // over it.
    for (int i = 0; i < 7; ++i) emblem(cr, game, 90 + i * 125, 420 + 30 * std::sin(i * 1.7), 70 + 12 * (i % 3));
    emblem(cr, game, w / 2.0, 200, 190);
    text(cr, game.title, "DejaVu Sans Bold 64", 0, 24, w, true);
    text(cr, game.tagline, "DejaVu Sans Bold 26", 0, 310, w, true);
    roundedRect(cr, w / 2.0 - 150, 372, 300, 76, 38);
    cairo_set_source_rgb(cr, 0.2, 0.75, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Uses the same left edge and width as the button, 300 to 600, so the label is centred on it.
    text(cr, "Play free", "DejaVu Sans Bold 30", w / 2.0 - 150, 386, 300, false);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
    // The folder must already exist, since cairo writes the files but creates no folders.
    std::string out = argc > 1 ? std::string(argv[1]) + "/" : "imgs/";
    const Game reef{"reef", "Reef Rush", "Dive, dodge and collect pearls", 0.05, 0.3, 0.6, 0.3, 0.75, 0.95, 0};
    const Game acorn{"acorn", "Acorn Drop", "Catch every acorn before winter", 0.35, 0.5, 0.1, 0.75, 0.85, 0.35, 1};
    for (const Game& game : {reef, acorn}) {
        button(game, false, out + "btn_" + game.file + ".png");
        button(game, true, out + "btn_" + game.file + "_down.png");
        poster(game, out + "full_" + game.file + ".png");
    }
    return 0;
}
