/*
 * Paints panels, buttons, switches and hint pictures into a cairo context, laid out mostly from
 * the given width and height. Layers go from back to front, with Paint for shapes, Text for
 * writing and IconPainter for glyphs. The larger panels get their gold border and paper from frame
 * and then add wells and plates on top. The only shared data are constant colours; between steps
 * the context carries its path and source colour, so a kept path has to be cleared before the next
 * shape. Where a stroke comes before the fill, the fill hides its inner half.
 */
#include "tools/assetgen/PanelPainter.h"

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Text.h"

#include <algorithm>
#include <cmath>

namespace {

const Rgba kRim = Rgba::hex(0x5a2d0c);
const Rgba kGoldTop = Rgba::hex(0xffd95a);
const Rgba kGoldBottom = Rgba::hex(0xe2801c);
const Rgba kPaper = Rgba::hex(0xfff6dc);

// Turns a label style into colours, outline and shadow for Text. Dark is the one with dark letters
// on a pale outline, for light backgrounds. The switch has no default, so a new LabelStyle without
// a case here would keep whatever Text::Style starts with.
Text::Style styleFor(LabelStyle s) {
    Text::Style t;
    switch (s) {
        case LabelStyle::Banner:
            t.top = Rgba::hex(0xfffbd0);
            t.bottom = Rgba::hex(0xffc228);
            t.outline = Rgba::hex(0x6b2a00);
            t.outlineWidth = 0.13;
            t.shadow = 0.08;
            break;
        case LabelStyle::Small:
            t.top = Rgba::hex(0xffffff);
            t.bottom = Rgba::hex(0xfff0a8);
            t.outline = Rgba::hex(0x4a2306);
            t.outlineWidth = 0.14;
            t.shadow = 0.05;
            break;
        case LabelStyle::Button:
            t.top = Rgba::hex(0xffffff);
            t.bottom = Rgba::hex(0xf2f6ff);
            t.outline = Rgba::hex(0x2b2b2b, 0.85);
            t.outlineWidth = 0.12;
            t.shadow = 0.06;
            break;
        case LabelStyle::Dark:
            t.top = Rgba::hex(0x8a4416);
            t.bottom = Rgba::hex(0x5c2a0b);
            t.outline = Rgba::hex(0xfff4d2);
            t.outlineWidth = 0.08;
            t.shadow = 0;
            break;
        case LabelStyle::Warning:
            t.top = Rgba::hex(0xfff1f0);
            t.bottom = Rgba::hex(0xffd2c8);
            t.outline = Rgba::hex(0xb3161b);
            t.outlineWidth = 0.14;
            t.shadow = 0.05;
            break;
    }
    return t;
}

void rivet(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    // The gradient's centre is shifted up and left by 0.3 r, which places the shine there and
    // makes the disc look domed.
    Paint::fillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, Rgba::hex(0xfff3c4), Rgba::hex(0xb8651a));
    Paint::stroke(cr, 1.2, kRim);
    cairo_new_path(cr);
}

void starShape(cairo_t* cr, double cx, double cy, double r, bool lit) {
    Paint::star(cr, cx, cy, r, r * 0.48, 5);
    // Stroked first, so the fill covers the inner half of the line. At r 24 the stroke is 4.32
    // wide and 2.16 of it stays visible outside the star.
    Paint::stroke(cr, std::max(2.0, r * 0.18), lit ? Rgba::hex(0x8a4b00) : Rgba::hex(0x6d6d6d));
    if (lit)
        Paint::fillVertical(cr, cy - r, cy + r, Rgba::hex(0xfff59a), Rgba::hex(0xffb300));
    else
        Paint::fillVertical(cr, cy - r, cy + r, Rgba::hex(0xd8d8d8), Rgba::hex(0x9a9a9a));
    cairo_new_path(cr);
}

}  // namespace

// Fits the text into the box from (0, 0) to (w, h). A maxPx of 32 gives a cap of 20, so the search
// starts at 32. A maxPx of zero or less means no limit of its own, and the cap becomes 80 percent
// of the height.
void PanelPainter::label(cairo_t* cr, double w, double h, const std::string& text, LabelStyle style, double maxPx) {
    // drawFitted starts its search at 1.6 times the cap it is given.
    double cap = maxPx > 0 ? maxPx / 1.6 : h * 0.8;
    Text::drawFitted(cr, text, 0, 0, w, h, cap, styleFor(style));
}

double PanelPainter::labelSize(double w, double h, const std::string& text, LabelStyle style) {
    // Box, cap and style are the ones label uses without maxPx. They must stay equal, or the size
    // measured here would no longer be the size drawn there. A smaller maxPx in label is not taken
    // into account.
    return Text::fittedSize(text, w, h, h * 0.8, styleFor(style));
}

void PanelPainter::frame(cairo_t* cr, double x, double y, double w, double h, const Rgba& paper) {
    // The corner is 12 percent of the shorter side, at most 30: 480 x 340 gives 30, and 200 x 120
    // gives 14.4. The paper further in uses r - 13, so the shorter side has to exceed about 108 to
    // keep that radius positive.
    double r = std::min(30.0, std::min(w, h) * 0.12);
    Paint::shadowRect(cr, x + 2, y + 4, w - 4, h - 6, r, 6, 0.35);
    // The border stops 4 short of the given height to leave room for the shadow. The layers inside
    // keep that offset: at inset 4 the height is h - 12, at inset 18 it is h - 40.
    Paint::roundRect(cr, x, y, w, h - 4, r);
    Paint::colour(cr, kRim);
    cairo_fill(cr);
    Paint::roundRect(cr, x + 4, y + 4, w - 8, h - 12, r - 3);
    Paint::fillVertical(cr, y, y + h, kGoldTop, kGoldBottom);
    cairo_new_path(cr);
    // Engraved line inside the gold.
    Paint::roundRect(cr, x + 9, y + 9, w - 18, h - 22, r - 7);
    Paint::stroke(cr, 1.5, Rgba::hex(0xfff3b0, 0.8));
    cairo_new_path(cr);
    Paint::roundRect(cr, x + 15, y + 15, w - 30, h - 34, r - 11);
    Paint::colour(cr, Rgba::hex(0xa65412));
    cairo_fill(cr);
    Paint::roundRect(cr, x + 18, y + 18, w - 36, h - 40, r - 13);
    Paint::fillVertical(cr, y + 18, y + h - 22, paper.shade(0.3), paper.shade(-0.06));
    cairo_new_path(cr);
    // Faint paper grain.
    cairo_save(cr);
    // The same outline as the paper, used as a clip so that the ruled lines stop at its rounded
    // corners. The restore below lifts the clip; without it the rivets on the border would be cut
    // away.
    Paint::roundRect(cr, x + 18, y + 18, w - 36, h - 40, r - 13);
    cairo_clip(cr);
    for (double yy = y + 24; yy < y + h - 22; yy += 9) {
        cairo_move_to(cr, x + 18, yy);
        cairo_line_to(cr, x + w - 18, yy);
    }
    Paint::colour(cr, Rgba::hex(0xc89a55, 0.07));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    rivet(cr, x + 11, y + 11, 5);
    rivet(cr, x + w - 11, y + 11, 5);
    // The lower rivets sit at h - 15 because the border ends at h - 4, which leaves the same 11 as
    // at the top.
    rivet(cr, x + 11, y + h - 15, 5);
    rivet(cr, x + w - 11, y + h - 15, 5);
}

void PanelPainter::promptBox(cairo_t* cr, double w, double h) { frame(cr, 4, 4, w - 8, h - 8, kPaper); }

void PanelPainter::closeButton(cairo_t* cr, double w, double h, bool pressed) {
    double r = std::min(w, h) / 2 - 2;
    Paint::glossyCircle(cr, w / 2, h / 2, r, Rgba::hex(0xf04a3a), pressed, 3);
    // The cross moves down by 1 when pressed, while the disc stays in place and only changes its
    // shading.
    IconPainter::draw(cr, Icon::Close, w / 2, h / 2 + (pressed ? 1 : 0), r * 1.15, Rgba::hex(0xffffff),
                      Rgba::hex(0x7a1010));
}

void PanelPainter::achievePanel(cairo_t* cr, double w, double h) {
    // The frame starts 20 down, so that the title plate, drawn last from 0 to 56, stands over its
    // top edge.
    frame(cr, 0, 20, w, h - 20, kPaper);
    // A sunken well behind the scrolling list.
    Paint::roundRect(cr, w * 0.08, h * 0.1, w * 0.84, h * 0.77, 14);
    Paint::fillVertical(cr, h * 0.1, h * 0.87, Rgba::hex(0xe9cfa0), Rgba::hex(0xf6e3bd));
    Paint::stroke(cr, 2, Rgba::hex(0xc48f4a));
    cairo_new_path(cr);
    // Plate under the title picture at the top edge.
    Paint::roundRect(cr, w * 0.2, 0, w * 0.6, 56, 22);
    Paint::fillVertical(cr, 0, 56, Rgba::hex(0xff7b4a), Rgba::hex(0xc8321a));
    Paint::stroke(cr, 3, kRim);
    cairo_new_path(cr);
}

void PanelPainter::achieveRow(cairo_t* cr, double w, double h, bool earned) {
    // Earned rows carry dark brown writing, the others the labels' default white: light gold
    // for the first, slate for the second.
    Rgba top = earned ? Rgba::hex(0xfff1b8) : Rgba::hex(0x7a849a);
    Rgba bottom = earned ? Rgba::hex(0xffc95a) : Rgba::hex(0x4a5266);
    Rgba rim = earned ? Rgba::hex(0x8a4508) : Rgba::hex(0x2a3040);
    Paint::roundRect(cr, 3, 4, w - 6, h - 8, 18);
    Paint::fillVertical(cr, 4, h - 4, top, bottom);
    Paint::stroke(cr, 3, rim);
    cairo_new_path(cr);
    // Gloss over the upper part of the row; it is much weaker on unearned rows, which then look
    // dull.
    Paint::roundRect(cr, 9, 9, w - 18, (h - 18) * 0.45, 12);
    Paint::colour(cr, Rgba{1, 1, 1, earned ? 0.35 : 0.12});
    cairo_fill(cr);
    // Medal at the left end, text area to its right.
    double cx = 36, cy = h * 0.5, r = 24;
    // Two ribbon tails with a notch between them. They are drawn before the medal so that its disc
    // hides their upper ends.
    cairo_move_to(cr, cx - 12, cy + 6);
    cairo_line_to(cr, cx - 18, cy + 32);
    cairo_line_to(cr, cx - 6, cy + 26);
    cairo_line_to(cr, cx, cy + 34);
    cairo_line_to(cr, cx + 6, cy + 26);
    cairo_line_to(cr, cx + 18, cy + 32);
    cairo_line_to(cr, cx + 12, cy + 6);
    cairo_close_path(cr);
    Paint::colour(cr, earned ? Rgba::hex(0xe63946) : Rgba::hex(0x8d929e));
    cairo_fill_preserve(cr);
    Paint::stroke(cr, 2, rim);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 4, r, 0, 2 * M_PI);
    if (earned)
        Paint::fillRadial(cr, cx - 6, cy - 12, r * 1.4, Rgba::hex(0xfff7c0), Rgba::hex(0xe39a12));
    else
        Paint::fillRadial(cr, cx - 6, cy - 12, r * 1.4, Rgba::hex(0xf2f2f2), Rgba::hex(0x9a9ea8));
    Paint::stroke(cr, 2.5, rim);
    cairo_new_path(cr);
    // The star has the disc's centre, cy - 4, and a radius of 24 * 0.62 = 14.9, which leaves a
    // plain ring around it.
    starShape(cr, cx, cy - 4, r * 0.62, earned);
}

void PanelPainter::giftButton(cairo_t* cr, double w, double h, bool pressed) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    Paint::glossyCircle(cr, cx, cy, r, Rgba::hex(0xffb400), pressed, 3.5);
    // Moves the chest, coins and sparkle together; every y below is derived from by, which
    // includes dy.
    double dy = pressed ? 2 : 0;
    // A heap of coins over an open chest, in the upper two thirds (the label sits below).
    double bx = cx, by = cy - r * 0.12 + dy, s = r * 0.95;
    Paint::roundRect(cr, bx - s * 0.5, by - s * 0.08, s, s * 0.45, s * 0.08);
    Paint::fillVertical(cr, by, by + s * 0.45, Rgba::hex(0xb5651d), Rgba::hex(0x6e3610));
    Paint::stroke(cr, 2.5, Rgba::hex(0x3a1a06));
    cairo_new_path(cr);
    cairo_rectangle(cr, bx - s * 0.5, by + s * 0.08, s, s * 0.08);
    Paint::colour(cr, Rgba::hex(0xffd23f));
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        // Coins 0 to 3 form the lower row, at -0.33, -0.11, 0.11 and 0.33 of s from the centre.
        // Coins 4 to 6 restart the count and shift by half a step to -0.22, 0 and 0.22, so they
        // lie over the gaps. Being drawn later, they overlap the lower row.
        double x = bx + (i % 4 - 1.5) * s * 0.22 + (i >= 4 ? s * 0.11 : 0);
        double y = by - s * 0.1 - (i >= 4 ? s * 0.16 : 0);
        Paint::ellipse(cr, x, y, s * 0.14, s * 0.1);
        Paint::fillVertical(cr, y - s * 0.1, y + s * 0.1, Rgba::hex(0xfff4a0), Rgba::hex(0xf0a000));
        Paint::stroke(cr, 1.5, Rgba::hex(0x8a5200));
        cairo_new_path(cr);
    }
    Paint::star(cr, bx + s * 0.3, by - s * 0.42, s * 0.12, s * 0.04, 4);
    Paint::colour(cr, Rgba{1, 1, 1, 0.95});
    cairo_fill(cr);
}

void PanelPainter::videoButton(cairo_t* cr, double w, double h, bool pressed) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    Paint::glossyCircle(cr, cx, cy, r, Rgba::hex(0x8e5cf0), pressed, 3.5);
    // The play mark sits 14 percent of the radius above the centre: in a 100 x 100 button r is 47
    // and the mark is 6.6 higher.
    IconPainter::draw(cr, Icon::Play, cx, cy - r * 0.14 + (pressed ? 2 : 0), r * 1.0, Rgba::hex(0xffffff),
                      Rgba::hex(0x35166e));
}

void PanelPainter::startButton(cairo_t* cr, double w, double h, bool pressed, Lang lang) {
    // The shadow ignores pressed. The slab moves 3 down towards it, which makes the button look
    // pushed in.
    Paint::shadowRect(cr, 6, 8, w - 12, h - 14, h / 2, 6, 0.35);
    Paint::glossyRect(cr, 4, 4 + (pressed ? 3 : 0), w - 8, h - 12, (h - 12) / 2, Rgba::hex(0x4fd13a), pressed, 4);
    double dy = pressed ? 3 : 0;
    // Play mark at the left, then the word.
    double px = 26 + h * 0.3, py = h / 2 - 2 + dy, s = h * 0.26;
    cairo_arc(cr, px, py, s * 1.25, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0x1f7a14));
    cairo_fill(cr);
    cairo_move_to(cr, px - s * 0.45, py - s * 0.7);
    cairo_line_to(cr, px + s * 0.75, py);
    cairo_line_to(cr, px - s * 0.45, py + s * 0.7);
    cairo_close_path(cr);
    Paint::colour(cr, Rgba::hex(0xffffff));
    cairo_fill(cr);
    Text::Style t;
    t.top = Rgba::hex(0xffffff);
    t.bottom = Rgba::hex(0xfffbc4);
    t.outline = Rgba::hex(0x1b5e0f);
    t.outlineWidth = 0.12;
    t.shadow = 0.06;
    // The text begins a quarter of s beyond the dark disc, whose radius is 1.25 s. At h 100 px is
    // 56 and s is 26, so the disc ends at 88.5 and the text starts at 95. The width left for it is
    // w - left - 22, so w must be well above left.
    double left = px + s * 1.5;
    Text::drawFitted(cr, lang == Lang::Zh ? "开始游戏" : "PLAY", left, 8 + dy, w - left - 22, h - 26, h * 0.5, t);
}

void PanelPainter::menuRoundButton(cairo_t* cr, double w, double h, bool pressed, Icon icon, const Rgba& base) {
    double r = std::min(w, h) / 2 - 4;
    // The shadow stays 3 below the centre while a pressed button moves down by 2, so little of it
    // remains visible.
    cairo_arc(cr, w / 2, h / 2 + 3, r, 0, 2 * M_PI);
    Paint::colour(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    Paint::glossyCircle(cr, w / 2, h / 2 + (pressed ? 2 : 0), r, base, pressed, 4);
    IconPainter::draw(cr, icon, w / 2, h * 0.44 + (pressed ? 2 : 0), r * 0.95, Rgba::hex(0xffffff), base.shade(-0.65));
}

void PanelPainter::arrow(cairo_t* cr, double w, double h, bool left) {
    cairo_save(cr);
    if (left) {
        // Mirrors the picture: x becomes w - x, so the tip at w - 8 lands at 8. The mirroring is
        // set before any path is built and lasts until the restore at the end, so shadow, outline
        // and highlight all follow it.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // Drawn pointing right.
    auto path = [&](double dx, double dy) {
        cairo_move_to(cr, 10 + dx, 12 + dy);
        cairo_line_to(cr, w - 8 + dx, h / 2 + dy);
        cairo_line_to(cr, 10 + dx, h - 12 + dy);
        cairo_curve_to(cr, 24 + dx, h / 2 + 14 + dy, 24 + dx, h / 2 - 14 + dy, 10 + dx, 12 + dy);
        cairo_close_path(cr);
    };
    // The same outline is built twice, first 4 lower as a shadow and then in place. cairo_fill
    // consumes the first path, so the second starts clean.
    path(0, 4);
    Paint::colour(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    path(0, 0);
    Paint::stroke(cr, 7, kRim);
    Paint::fillVertical(cr, 12, h - 12, Rgba::hex(0xffe066), Rgba::hex(0xff8c1a));
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 24);
    cairo_line_to(cr, w * 0.7, h / 2 - 6);
    cairo_line_to(cr, 24, h / 2 - 6);
    cairo_close_path(cr);
    Paint::colour(cr, Rgba{1, 1, 1, 0.45});
    cairo_fill(cr);
    cairo_restore(cr);
}

void PanelPainter::backButton(cairo_t* cr, double w, double h) {
    double r = std::min(w, h) / 2 - 4;
    cairo_arc(cr, w / 2, h / 2 + 3, r, 0, 2 * M_PI);
    Paint::colour(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    Paint::glossyCircle(cr, w / 2, h / 2, r, Rgba::hex(0xff7043), false, 4);
    IconPainter::draw(cr, Icon::Back, w / 2, h / 2, r * 1.1, Rgba::hex(0xffffff), Rgba::hex(0x6b1d05));
}

void PanelPainter::pageDot(cairo_t* cr, double w, double h, bool active) {
    double r = std::min(w, h) / 2 - 2;
    if (active) {
        // r is 2 less than half the shorter side, so the glow's radius r + 2 reaches exactly to
        // the edge and has faded out there. It has to come before the dot, both to lie behind it
        // and because glow fills the current path.
        Paint::glow(cr, w / 2, h / 2, r + 2, Rgba::hex(0xfff3a0, 0.9));
        cairo_arc(cr, w / 2, h / 2, r * 0.7, 0, 2 * M_PI);
        Paint::fillRadial(cr, w / 2 - 2, h / 2 - 2, r, Rgba::hex(0xffffff), Rgba::hex(0xffb300));
        Paint::stroke(cr, 2, Rgba::hex(0x7a3d00));
    } else {
        cairo_arc(cr, w / 2, h / 2, r * 0.62, 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0x1d2a44, 0.55));
        cairo_fill_preserve(cr);
        Paint::stroke(cr, 2, Rgba::hex(0xffffff, 0.7));
    }
    cairo_new_path(cr);
}

void PanelPainter::contentPlate(cairo_t* cr, double w, double h) {
    Paint::roundRect(cr, 2, 2, w - 4, h - 4, 16);
    // The alpha of 0.92 lets a little of the background through the plate.
    Paint::fillVertical(cr, 2, h - 2, Rgba::hex(0xfffaf0, 0.92), Rgba::hex(0xf3e2c0, 0.92));
    Paint::stroke(cr, 3, Rgba::hex(0x8a5a2a));
    cairo_new_path(cr);
}

void PanelPainter::lockShade(cairo_t* cr, double w, double h) {
    double r = std::min(w, h) / 2 - 2;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    // The shade is densest in the middle, 0.78 against 0.45 at the rim, where a lock picture laid
    // on it needs the most contrast. The stroke of 4 reaches 2 beyond r and so just touches the
    // edge.
    Paint::fillRadial(cr, w / 2, h / 2, r, Rgba::hex(0x101830, 0.78), Rgba::hex(0x101830, 0.45));
    Paint::stroke(cr, 4, Rgba::hex(0xffffff, 0.5));
    cairo_new_path(cr);
}

void PanelPainter::padlock(cairo_t* cr, double w, double h) {
    double cx = w / 2;
    // With y down, the arc from M_PI to 2 * M_PI runs over the top. The right leg continues from
    // its end; the left leg is a separate piece that starts at the bottom.
    cairo_arc(cr, cx, h * 0.36, w * 0.27, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + w * 0.27, h * 0.5);
    cairo_move_to(cr, cx - w * 0.27, h * 0.5);
    cairo_line_to(cr, cx - w * 0.27, h * 0.36);
    Paint::stroke(cr, w * 0.16, kRim);
    // The second stroke on the same path is narrower and leaves 0.035 w of the dark one on either
    // side as an outline. The body is painted afterwards and hides the ends of the legs.
    Paint::stroke(cr, w * 0.09, Rgba::hex(0xd5dbe5));
    cairo_new_path(cr);
    Paint::roundRect(cr, w * 0.1, h * 0.44, w * 0.8, h * 0.52, w * 0.12);
    Paint::stroke(cr, 4, kRim);
    Paint::fillVertical(cr, h * 0.44, h * 0.96, Rgba::hex(0xffe37a), Rgba::hex(0xd98a0e));
    cairo_new_path(cr);
    Paint::roundRect(cr, w * 0.16, h * 0.47, w * 0.68, h * 0.12, w * 0.06);
    Paint::colour(cr, Rgba{1, 1, 1, 0.45});
    cairo_fill(cr);
    cairo_arc(cr, cx, h * 0.67, w * 0.08, 0, 2 * M_PI);
    Paint::colour(cr, kRim);
    cairo_fill(cr);
    // The slot below the keyhole is filled with the colour still set from the round part.
    cairo_rectangle(cr, cx - w * 0.035, h * 0.68, w * 0.07, h * 0.14);
    cairo_fill(cr);
}

void PanelPainter::storePanel(cairo_t* cr, double w, double h) {
    // The frame begins 26 down and leaves a free strip at the top of the picture. The well's
    // places are fractions of the whole height, not of the frame.
    frame(cr, 0, 26, w, h - 26, kPaper);
    // The card list's well, matching the list view's place.
    Paint::roundRect(cr, w * 0.095, h * 0.33, w * 0.81, h * 0.57, 16);
    Paint::fillVertical(cr, h * 0.33, h * 0.9, Rgba::hex(0x2a5b8f), Rgba::hex(0x163a63));
    Paint::stroke(cr, 3, Rgba::hex(0x0d2542));
    cairo_new_path(cr);
    Paint::roundRect(cr, w * 0.095 + 4, h * 0.33 + 4, w * 0.81 - 8, 24, 12);
    Paint::colour(cr, Rgba{1, 1, 1, 0.08});
    cairo_fill(cr);
}

void PanelPainter::ribbon(cairo_t* cr, double w, double h) {
    double fold = h * 0.35;
    for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? 0 : w;
        double dir = side == 0 ? 1 : -1;
        // One tail per side; dir mirrors it. At h 100 fold is 35: the tail reaches 56 inwards and
        // its notch is 21 deep. The front band starts at 35 and is drawn later, so it covers the
        // inner 21 of the tail.
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, x0 + dir * fold * 1.6, h * 0.3);
        cairo_line_to(cr, x0 + dir * fold * 1.6, h * 0.95);
        cairo_line_to(cr, x0, h * 0.95);
        cairo_line_to(cr, x0 + dir * fold * 0.6, h * 0.62);
        cairo_close_path(cr);
        Paint::colour(cr, Rgba::hex(0x9e1b16));
        cairo_fill_preserve(cr);
        Paint::stroke(cr, 3, kRim);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, fold, h * 0.06);
    // The upper and the lower edge bend upwards by the same amount, which keeps the band equally
    // thick along its length.
    cairo_curve_to(cr, w * 0.35, h * 0.0, w * 0.65, h * 0.0, w - fold, h * 0.06);
    cairo_line_to(cr, w - fold, h * 0.8);
    cairo_curve_to(cr, w * 0.65, h * 0.74, w * 0.35, h * 0.74, fold, h * 0.8);
    cairo_close_path(cr);
    Paint::stroke(cr, 4, kRim);
    Paint::fillVertical(cr, 0, h * 0.8, Rgba::hex(0xff6b4a), Rgba::hex(0xd02a1c));
    cairo_new_path(cr);
    cairo_move_to(cr, fold + 6, h * 0.14);
    cairo_curve_to(cr, w * 0.35, h * 0.08, w * 0.65, h * 0.08, w - fold - 6, h * 0.14);
    Paint::stroke(cr, 2, Rgba::hex(0xffd0b0, 0.8));
    cairo_new_path(cr);
}

void PanelPainter::tab(cairo_t* cr, double w, double h, bool active) {
    // The inactive tab is drawn as pressed, which darkens it and takes away the sheen, so the
    // active one stands out as raised.
    Paint::glossyRect(cr, 2, 2, w - 4, h - 4, 18, active ? Rgba::hex(0xff9a1e) : Rgba::hex(0x9a7a5a), !active, 3);
}

void PanelPainter::itemCard(cairo_t* cr, double w, double h, bool pressed) {
    // Pressed works the other way round here than in the glossy buttons: the card gets brighter,
    // with a stronger glow and a white outline, and so reads as selected.
    Rgba top = pressed ? Rgba::hex(0x6fd8ff) : Rgba::hex(0x4aa8e8);
    Rgba bottom = pressed ? Rgba::hex(0x2a78c8) : Rgba::hex(0x1d5fa8);
    Paint::roundRect(cr, 3, 3, w - 6, h - 6, 20);
    Paint::colour(cr, Rgba::hex(0x0b2a55));
    cairo_fill(cr);
    Paint::roundRect(cr, 6, 6, w - 12, h - 12, 17);
    Paint::fillVertical(cr, 6, h - 6, Rgba::hex(0xffe27a), Rgba::hex(0xd98a1c));
    cairo_new_path(cr);
    Paint::roundRect(cr, 11, 11, w - 22, h - 22, 13);
    Paint::fillVertical(cr, 11, h - 11, top, bottom);
    cairo_new_path(cr);
    // Light behind the item picture.
    Paint::glow(cr, w / 2, h * 0.48, w * 0.45, Rgba::hex(0xffffff, pressed ? 0.6 : 0.4));
    // Name band at the top and price band at the bottom.
    Paint::roundRect(cr, 16, 16, w - 32, h * 0.2, 10);
    Paint::colour(cr, Rgba::hex(0x0b2a55, 0.45));
    cairo_fill(cr);
    Paint::roundRect(cr, 16, h * 0.72, w - 32, h * 0.17, 10);
    Paint::colour(cr, Rgba::hex(0x3a1804, 0.6));
    cairo_fill(cr);
    if (pressed) {
        Paint::roundRect(cr, 6, 6, w - 12, h - 12, 17);
        Paint::stroke(cr, 4, Rgba::hex(0xffffff, 0.9));
        cairo_new_path(cr);
    }
}

void PanelPainter::detailPanel(cairo_t* cr, double w, double h) {
    frame(cr, 0, 0, w, h, kPaper);
    // The item's spotlight on the left, below the name ribbon.
    double cx = w * 0.28, cy = h * 0.55, r = h * 0.18;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Paint::fillRadial(cr, cx, cy - 8, r, Rgba::hex(0x6fc8ff), Rgba::hex(0x1d5fa8));
    Paint::stroke(cr, 4, Rgba::hex(0x0d2f5e));
    cairo_new_path(cr);
    Paint::glow(cr, cx, cy - 8, r * 0.8, Rgba::hex(0xffffff, 0.5));
    // Description area on the right.
    Paint::roundRect(cr, w * 0.43, h * 0.28, w * 0.5, h * 0.44, 12);
    Paint::colour(cr, Rgba::hex(0xe8cf9c, 0.55));
    cairo_fill(cr);
}

void PanelPainter::slab(cairo_t* cr, double w, double h, int state, const Rgba& base) {
    // State 1 is pressed: 2 lower, darker and with half the shadow. State 2 is a greyed slab in
    // the normal position. Other values look like the normal state.
    Rgba b = state == 2 ? base.grey().shade(-0.1) : base;
    Paint::shadowRect(cr, 4, 6, w - 8, h - 10, (h - 10) / 2.2, 4, state == 1 ? 0.15 : 0.3);
    // Dividing by 2.2 rather than 2 keeps the radius just under half the height, so a short
    // straight piece remains at the ends.
    Paint::glossyRect(cr, 3, 3 + (state == 1 ? 2 : 0), w - 6, h - 9, (h - 9) / 2.2, b, state == 1, 3.5);
}

void PanelPainter::settingsPanel(cairo_t* cr, double w, double h) {
    frame(cr, 0, 0, w, h, kPaper);
    // One inset plate behind both switch rows (the pause and settings panels place them
    // slightly differently).
    Paint::roundRect(cr, w * 0.07, h * 0.2, w * 0.86, h * 0.44, 18);
    Paint::colour(cr, Rgba::hex(0xe8cf9c, 0.55));
    cairo_fill(cr);
}

void PanelPainter::switchTrack(cairo_t* cr, double w, double h) {
    Paint::roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    Paint::colour(cr, Rgba::hex(0x3a2410));
    cairo_fill(cr);
    Paint::roundRect(cr, 5, 5, w - 10, h - 10, (h - 10) / 2);
    Paint::fillVertical(cr, 5, h - 5, Rgba::hex(0x5b3a1c), Rgba::hex(0x9a6a3a));
    cairo_new_path(cr);
    // A faint band of light from 55 to 85 percent of the height, below the middle, makes the track
    // look hollow rather than raised.
    Paint::roundRect(cr, 8, h * 0.55, w - 16, h * 0.3, h * 0.15);
    Paint::colour(cr, Rgba{1, 1, 1, 0.12});
    cairo_fill(cr);
}

void PanelPainter::switchKnob(cairo_t* cr, double w, double h, bool on, Lang lang) {
    Rgba base = on ? Rgba::hex(0x4fd13a) : Rgba::hex(0xe84a3a);
    Paint::glossyRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2, base, false, 3);
    // Only the outline is set here; letter colours and shadow stay at the defaults of Text::Style.
    // The outline is derived from the knob's colour, so it follows the green or red.
    Text::Style t;
    t.outline = base.shade(-0.6);
    t.outlineWidth = 0.12;
    Text::drawFitted(cr, lang == Lang::Zh ? (on ? "开" : "关") : (on ? "ON" : "OFF"), 6, 4, w - 12, h - 8, h * 0.6, t);
}

void PanelPainter::ratePanel(cairo_t* cr, double w, double h) {
    frame(cr, 0, 24, w, h - 24, kPaper);
    for (int i = 0; i < 5; ++i) {
        // The stars form an arc over the top edge of the frame, which starts at 24. The middle one
        // is at y 30 with radius 28, its neighbours at 37 and the outer ones at 44, both with
        // radius 23.
        double x = w / 2 + (i - 2) * 56;
        double y = 30 + std::abs(i - 2) * 7;
        starShape(cr, x, y, i == 2 ? 28 : 23, true);
    }
}

void PanelPainter::photoFrame(cairo_t* cr, double w, double h) {
    // Window for the screenshot: 0.88 w by 0.77 h, centred at 0.44 h from the top.
    double ww = w * 0.88, wh = h * 0.77, wx = (w - ww) / 2, wy = h * 0.44 - wh / 2;
    cairo_save(cr);
    // Both rectangles run in the same direction, so the default winding rule would fill the window
    // as well. Even-odd leaves it transparent for the picture behind. The restore below brings the
    // old rule back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Paint::roundRect(cr, 2, 2, w - 4, h - 4, 24);
    Paint::roundRect(cr, wx, wy, ww, wh, 6);
    Paint::fillVertical(cr, 0, h, Rgba::hex(0xfff8e8), Rgba::hex(0xf0dcb4));
    cairo_new_path(cr);
    Paint::roundRect(cr, 2, 2, w - 4, h - 4, 24);
    Paint::stroke(cr, 4, kRim);
    cairo_new_path(cr);
    // The line lies 3 outside the window and is 5 wide, so its inner edge stays 0.5 away from the
    // opening.
    Paint::roundRect(cr, wx - 3, wy - 3, ww + 6, wh + 6, 8);
    Paint::stroke(cr, 5, Rgba::hex(0xc48f4a));
    cairo_new_path(cr);
    cairo_restore(cr);
    // Tape strips on the top corners.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // Each strip is drawn around its own centre, so the turn of 0.6 radians, about 34 degrees,
        // tilts it across the corner. The signs are opposite to mirror the two sides.
        cairo_translate(cr, side == 0 ? 40 : w - 40, 14);
        cairo_rotate(cr, side == 0 ? -0.6 : 0.6);
        cairo_rectangle(cr, -40, -12, 80, 24);
        Paint::colour(cr, Rgba::hex(0xfff3a8, 0.8));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void PanelPainter::saveButton(cairo_t* cr, double w, double h, bool pressed) {
    slab(cr, w, h, pressed ? 1 : 0, Rgba::hex(0x36a9e8));
    // The same 2 that slab moves down for state 1, so the icons stay in place on the button.
    double dy = pressed ? 2 : 0;
    IconPainter::draw(cr, Icon::Save, w * 0.3, h / 2 - 2 + dy, h * 0.55);
    IconPainter::draw(cr, Icon::Camera, w * 0.66, h / 2 - 2 + dy, h * 0.6);
}

void PanelPainter::hintCircle(cairo_t* cr, double w, double h) {
    double r = std::min(w, h) / 2 - 4;
    // Drawn first, while the path is empty and so that the ring lies on top of the light.
    Paint::glow(cr, w / 2, h / 2, r + 3, Rgba::hex(0xfff6a0, 0.6));
    cairo_arc(cr, w / 2, h / 2, r * 0.8, 0, 2 * M_PI);
    Paint::stroke(cr, 7, Rgba::hex(0xffffff));
    Paint::stroke(cr, 3, Rgba::hex(0xffc020));
    cairo_new_path(cr);
}

void PanelPainter::hand(cairo_t* cr, double w, double h) {
    // A cartoon glove pointing up-left, fingertip at (0.2 w, 0.22 h).
    cairo_save(cr);
    cairo_translate(cr, w * 0.2, h * 0.22);
    cairo_rotate(cr, -0.45);
    // The glove is drawn in fixed units and scaled by the height: h 104 gives 0.8, h 130 gives 1.
    // After the move above, (0, 0) is near the fingertip, so the turn swings the hand around that
    // point.
    double s = h / 104.0 * 0.8;
    cairo_scale(cr, s, s);
    auto glove = [&]() {
        // Index finger.
        Paint::roundRect(cr, -9, -4, 18, 48, 9);
        // Palm with folded fingers.
        Paint::roundRect(cr, -12, 30, 52, 52, 18);
        Paint::roundRect(cr, 8, 24, 16, 30, 8);
        Paint::roundRect(cr, 22, 28, 16, 28, 8);
        Paint::roundRect(cr, 34, 34, 14, 26, 7);
        // Thumb.
        Paint::roundRect(cr, -24, 40, 26, 16, 8);
        // Cuff.
        Paint::roundRect(cr, -8, 76, 48, 16, 6);
    };
    // The parts of the glove overlap and run in the same direction. Winding fills their union,
    // whereas even-odd would cut holes where two of them meet.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    glove();
    // This outlines each part, including lines inside the hand. The white fill of the same path
    // then covers those, and only the outer contour remains.
    Paint::stroke(cr, 7, Rgba::hex(0x2b2b2b));
    Paint::colour(cr, Rgba::hex(0xffffff));
    cairo_fill(cr);
    // The cuff is built again on its own to colour it over the white.
    Paint::roundRect(cr, -8, 76, 48, 16, 6);
    Paint::colour(cr, Rgba::hex(0xffc93c));
    cairo_fill(cr);
    cairo_move_to(cr, 6, 62);
    cairo_line_to(cr, 30, 62);
    Paint::stroke(cr, 2, Rgba::hex(0xbbbbbb));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void PanelPainter::tipBubble(cairo_t* cr, double w, double h) {
    // The text box fills the lower right; a little guide bird peeks over its upper left. The tip
    // is written in the labels' default white, so the box is a deep blue. The tip's text is
    // centred 60/244 of the height above the bottom edge and 196/339 of the width from the left
    // (130/339 when mirrored), up to 0.7 of the width wide: the box is centred between the two
    // and holds four lines.
    double bx = w * 71 / 339, by = h * 123 / 244, bw = w * 263 / 339, bh = h * 118 / 244;
    // At 339 x 244 the box runs from (71, 123) to (334, 241).
    Paint::shadowRect(cr, bx, by, bw, bh, 22, 5, 0.3);
    Paint::roundRect(cr, bx, by, bw, bh, 22);
    Paint::fillVertical(cr, by, by + bh, Rgba::hex(0x3a78c8), Rgba::hex(0x1a3f80));
    Paint::stroke(cr, 4, Rgba::hex(0xffffff));
    cairo_new_path(cr);
    Paint::roundRect(cr, bx + 4, by + 4, bw - 8, bh - 8, 19);
    Paint::stroke(cr, 2, Rgba::hex(0x0d2350));
    cairo_new_path(cr);
    // Guide bird: round body, big eyes, little cap.
    double cx = 80, cy = 78, r = 48;
    // The bird has fixed coordinates and does not scale with w and h as the box does. Its lower
    // edge at 78 + 48 = 126 just reaches over the box top at 123, and it is drawn later so that it
    // stands in front.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Paint::stroke(cr, 4, Rgba::hex(0x2b2b2b));
    Paint::fillRadial(cr, cx - 14, cy - 18, r * 1.3, Rgba::hex(0xffe58a), Rgba::hex(0xffa41b));
    cairo_new_path(cr);
    Paint::ellipse(cr, cx + 4, cy + 18, 28, 20);
    Paint::colour(cr, Rgba::hex(0xfff6d8));
    cairo_fill(cr);
    for (int e = -1; e <= 1; e += 2) {
        // e is -1 and then 1. The extra 4 moves the pair off the centre, as if the head were
        // turned to the right.
        Paint::ellipse(cr, cx + e * 17 + 4, cy - 10, 11, 14);
        Paint::colour(cr, Rgba::hex(0xffffff));
        cairo_fill_preserve(cr);
        Paint::stroke(cr, 2, Rgba::hex(0x2b2b2b));
        cairo_new_path(cr);
        // The pupils sit 3 right of and 2 below the middle of the eyes, so the bird looks towards
        // the text. The small white dot on each has to come last.
        cairo_arc(cr, cx + e * 17 + 7, cy - 8, 6, 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0x1a1a1a));
        cairo_fill(cr);
        cairo_arc(cr, cx + e * 17 + 9, cy - 11, 2.2, 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0xffffff));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 6, cy + 2);
    cairo_line_to(cr, cx + 18, cy + 6);
    cairo_line_to(cr, cx - 2, cy + 16);
    cairo_close_path(cr);
    Paint::colour(cr, Rgba::hex(0xff7a1a));
    cairo_fill_preserve(cr);
    Paint::stroke(cr, 2, Rgba::hex(0x2b2b2b));
    cairo_new_path(cr);
    // Cap.
    cairo_arc(cr, cx, cy - r * 0.55, r * 0.55, M_PI, 2 * M_PI);
    // Closing the half circle draws the straight lower edge of the cap.
    cairo_close_path(cr);
    Paint::colour(cr, Rgba::hex(0x2f7de1));
    cairo_fill_preserve(cr);
    Paint::stroke(cr, 3, Rgba::hex(0x2b2b2b));
    cairo_new_path(cr);
    Paint::ellipse(cr, cx + r * 0.45, cy - r * 0.55, r * 0.35, 6);
    Paint::colour(cr, Rgba::hex(0x2f7de1));
    cairo_fill_preserve(cr);
    Paint::stroke(cr, 3, Rgba::hex(0x2b2b2b));
    cairo_new_path(cr);
}

void PanelPainter::tipPointer(cairo_t* cr, double w, double h) {
    // A curved arrow from inside the bubble (lower left) to its tip at the top right corner.
    double tx = w - 6, ty = 6;
    // The start is a fixed distance from the lower left corner, while the bend and the end follow
    // the size of the picture.
    cairo_move_to(cr, 70, h - 150);
    cairo_curve_to(cr, 120, h - 210, w * 0.7, h * 0.25, tx - 26, ty + 26);
    Paint::stroke(cr, 26, Rgba::hex(0xffffff));
    // The narrower blue stroke on the same path leaves 4.5 of white on either side.
    Paint::stroke(cr, 17, Rgba::hex(0x2a5aa8));
    cairo_new_path(cr);
    // Arrow head.
    double a = std::atan2(-(ty + 26 - (h * 0.25)), tx - 26 - w * 0.7);
    cairo_save(cr);
    cairo_translate(cr, tx - 14, ty + 14);
    cairo_rotate(cr, a);
    // The head is built around its own origin, with a notch in its back edge at -18 between the
    // barbs at -26.
    cairo_move_to(cr, 14, 0);
    cairo_line_to(cr, -26, -24);
    cairo_line_to(cr, -18, 0);
    cairo_line_to(cr, -26, 24);
    cairo_close_path(cr);
    // Stroked before the fill, so that only the outer half of the brown line stays visible.
    Paint::stroke(cr, 5, Rgba::hex(0x6b3a12));
    Paint::colour(cr, Rgba::hex(0xffd23f));
    cairo_fill(cr);
    cairo_restore(cr);
}
