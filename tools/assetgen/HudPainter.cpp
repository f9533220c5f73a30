/*
 * Draws the pieces of the game's on-screen display: bars, round and flat buttons, prop pictures,
 * the clock and the task cards. Each method paints one picture into a frame of w by h with its
 * origin at the top left, from back to front, and keeps nothing between calls. Shapes and
 * gradients come from Paint, symbols from IconPainter and the egg from EffectPainter. Strokes and
 * gradient fills made through Paint leave the current path in place, so one outline can take both;
 * a cairo_new_path must then clear it, or the next shape would be joined to the old one.
 */
#include "tools/assetgen/HudPainter.h"

#include "tools/assetgen/EffectPainter.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>

namespace {

// Prop colours and icons by prop index: double reward, ice, fire, super shot, net storm.
const Rgba kPropColour[5] = {Rgba::hex(0xffb400), Rgba::hex(0x3cc8ff), Rgba::hex(0xff5a1f), Rgba::hex(0x9b5cff),
                             Rgba::hex(0x3ed16a)};
// Read with the same index as kPropColour, so a prop's icon and colour must stand at the same
// place in both tables.
const Icon kPropIcon[5] = {Icon::Double, Icon::Snowflake, Icon::Flame, Icon::Lightning, Icon::Net};

// Empty channel of a bar. The inner shape is inset by 3 to leave a dark rim, and its radius
// follows its own height so that both ends stay half circles: a height of 30 gives radii of 15 and
// 12.
void trough(cairo_t* cr, double x, double y, double w, double h) {
    Paint::roundRect(cr, x, y, w, h, h / 2);
    Paint::colour(cr, Rgba::hex(0x081a33));
    cairo_fill(cr);
    Paint::roundRect(cr, x + 3, y + 3, w - 6, h - 6, (h - 6) / 2);
    Paint::fillVertical(cr, y, y + h, Rgba::hex(0x0b1e38), Rgba::hex(0x24446e));
    cairo_new_path(cr);
}

// Shared look of the level and power bars, always painted at full length; no progress value enters
// here. The gloss is a flat pill over the upper part, inset so that the bar's own colour still
// frames it.
void energyFill(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& bottom) {
    Paint::roundRect(cr, 0, 0, w, h, h / 2);
    Paint::fillVertical(cr, 0, h, top, bottom);
    cairo_new_path(cr);
    Paint::roundRect(cr, 3, 2, w - 6, h * 0.38, h * 0.19);
    Paint::colour(cr, Rgba{1, 1, 1, 0.5});
    cairo_fill(cr);
    // Diagonal stripes give the bar motion when it grows.
    cairo_save(cr);
    // The stripes stick out at both ends of the bar, so they are clipped to its rounded outline.
    // The restore below lifts the clip again.
    Paint::roundRect(cr, 0, 0, w, h, h / 2);
    cairo_clip(cr);
    // Each stripe is h / 2 wide and leans right by h / 2 on its way up. With h = 20 they start at
    // -20, 4, 28 and so on, 10 wide with gaps of 14. Starting at -h lets the pattern enter from
    // beyond the left end.
    for (double x = -h; x < w + h; x += h * 1.2) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.5, h);
        cairo_line_to(cr, x + h, 0);
        cairo_line_to(cr, x + h * 0.5, 0);
        cairo_close_path(cr);
    }
    Paint::colour(cr, Rgba{1, 1, 1, 0.13});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// Plate, trough and badge are placed by fixed pixel offsets; only the right ends follow w. Plate
// and trough both end at w - 4, so changing one width means changing the other. The badge comes
// last because it covers the plate's left end.
void HudPainter::levelPanel(cairo_t* cr, double w, double h) {
    double cy = h * 0.485;
    // Plate behind title and bar.
    Paint::roundRect(cr, 40, cy - 26, w - 44, 52, 26);
    Paint::colour(cr, Rgba::hex(0x08203f, 0.8));
    cairo_fill_preserve(cr);
    Paint::stroke(cr, 3, Rgba::hex(0x7fd3ff));
    cairo_new_path(cr);
    trough(cr, 188, cy - 15, w - 192, 30);
    // Level badge: a shield with a star, the number is written over it.
    double bx = 42, by = h - 39, r = 38;
    // A larger dark star behind the golden one serves as its outline. Its outer radius of 42
    // equals bx, so it just reaches the left edge of the frame without crossing it.
    Paint::star(cr, bx, by, r + 4, r * 0.82, 12);
    Paint::colour(cr, Rgba::hex(0x6b2a00));
    cairo_fill(cr);
    Paint::star(cr, bx, by, r, r * 0.8, 12);
    Paint::fillVertical(cr, by - r, by + r, Rgba::hex(0xffe66b), Rgba::hex(0xf08a00));
    cairo_new_path(cr);
    cairo_arc(cr, bx, by, r * 0.66, 0, 2 * M_PI);
    Paint::fillVertical(cr, by - r, by + r, Rgba::hex(0x3aa0ff), Rgba::hex(0x1650a8));
    Paint::stroke(cr, 2.5, Rgba::hex(0x0b2a55));
    cairo_new_path(cr);
    Paint::ellipse(cr, bx, by - r * 0.32, r * 0.48, r * 0.25);
    Paint::colour(cr, Rgba{1, 1, 1, 0.3});
    cairo_fill(cr);
}

void HudPainter::levelFill(cairo_t* cr, double w, double h) {
    energyFill(cr, w, h, Rgba::hex(0x9bff6a), Rgba::hex(0x1fae3a));
}

// The bells are painted first so that the body hides their lower parts. They rise above the body,
// which is why the radius is cut by 5 and the centre lowered by 2: in a 60 x 60 frame r is 25, cy
// is 32 and the bells' circles top out near y = 4.
void HudPainter::clock(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2 + 2, r = std::min(w, h) / 2 - 5;
    // Bells and legs of an alarm clock.
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * r * 0.62, cy - r * 0.82, r * 0.3, 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0xff5a3c));
        cairo_fill_preserve(cr);
        Paint::stroke(cr, 2.5, Rgba::hex(0x5a1a08));
        cairo_new_path(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0x5a1a08));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 3, 0, 2 * M_PI);
    Paint::fillVertical(cr, cy - r, cy + r, Rgba::hex(0xff8a5c), Rgba::hex(0xd8361c));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * M_PI);
    Paint::fillRadial(cr, cx, cy - 4, r * 0.8, Rgba::hex(0xfffdf4), Rgba::hex(0xf0e2c4));
    cairo_new_path(cr);
    // Twelve hour marks, 30 degrees apart, collected in one path and stroked together. They end at
    // 0.7 r, just inside the face of 0.74 r.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
    }
    Paint::stroke(cr, 2, Rgba::hex(0xb09070));
    cairo_new_path(cr);
}

// The shadow stays where it is while button and icon sink by 1 when pressed, so less of it shows.
// In a square frame the shadow ends 1 pixel above the bottom edge, which uses up the 3 pixels
// taken off the radius.
void HudPainter::roundButton(cairo_t* cr, double w, double h, bool pressed, Icon icon, const Rgba& base) {
    double r = std::min(w, h) / 2 - 3;
    cairo_arc(cr, w / 2, h / 2 + 2, r, 0, 2 * M_PI);
    Paint::colour(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    Paint::glossyCircle(cr, w / 2, h / 2 + (pressed ? 1 : 0), r, base, pressed, 3);
    IconPainter::draw(cr, icon, w / 2, h / 2 + (pressed ? 1 : 0), r * 1.05, Rgba::hex(0xffffff), base.shade(-0.65));
}

// The index selects from both prop tables without a range check, so it must be 0 to 4.
void HudPainter::propButton(cairo_t* cr, double w, double h, int index, bool disabled) {
    Rgba base = disabled ? kPropColour[index].grey().shade(-0.15) : kPropColour[index];
    double r = std::min(w, h) / 2 - 3;
    Paint::glossyCircle(cr, w / 2, h / 2, r, base, false, 3);
    Rgba fill = disabled ? Rgba::hex(0xdddddd) : Rgba::hex(0xffffff);
    if (disabled) {
        // The icon keeps its shape but loses its colour.
        cairo_push_group(cr);
        // Drawn into a group so that icon and rim fade as one layer; faded one by one, the rim
        // would show through the fill. Of the five prop icons only the net takes its ink from the
        // fill argument, so the grey veil painted afterwards is what dulls the others.
        IconPainter::draw(cr, kPropIcon[index], w / 2, h / 2, r * 1.1, fill, Rgba::hex(0x333333));
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.75);
        cairo_arc(cr, w / 2, h / 2, r - 3, 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0x404040, 0.35));
        cairo_fill(cr);
    } else {
        IconPainter::draw(cr, kPropIcon[index], w / 2, h / 2, r * 1.1, fill, base.shade(-0.7));
    }
}

// Uses the centre and radius of propButton's disc, so at equal frame sizes the shade covers
// exactly that disc.
void HudPainter::propShade(cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 3, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0x000000, 0.6));
    cairo_fill(cr);
}

// The glow's radius of r + 4 is half the shorter side, so it may reach the frame's edge, while the
// ball is held to 0.86 r to leave a ring of glow around it. The index must be 0 to 4 here too.
void HudPainter::propPicture(cairo_t* cr, double w, double h, int index) {
    double r = std::min(w, h) / 2 - 4;
    Paint::glow(cr, w / 2, h / 2, r + 4, kPropColour[index].shade(0.5).withAlpha(0.7));
    Paint::glossyCircle(cr, w / 2, h / 2, r * 0.86, kPropColour[index], false, 4);
    IconPainter::draw(cr, kPropIcon[index], w / 2, h / 2, r * 1.05, Rgba::hex(0xffffff),
                      kPropColour[index].shade(-0.7));
}

void HudPainter::rangeCircle(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Paint::fillRadial(cr, cx, cy, r, Rgba::hex(0xffffff, 0.04), Rgba::hex(0xbfefff, 0.3));
    cairo_new_path(cr);
    // Dashed rim, turned by the game while aiming.
    cairo_save(cr);
    // Dashes of 22 with gaps of 12. The dash pattern belongs to cairo's state, so without the save
    // and restore around it the inner ring and the cross marks would be dashed as well.
    double dash[] = {22, 12};
    cairo_set_dash(cr, dash, 2, 0);
    // Half of the 6 pixel line lies on each side of its path, so a radius of r - 3 puts the outer
    // edge at r.
    cairo_arc(cr, cx, cy, r - 3, 0, 2 * M_PI);
    Paint::stroke(cr, 6, Rgba::hex(0xffffff, 0.9));
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
    Paint::stroke(cr, 2, Rgba::hex(0xffffff, 0.5));
    cairo_new_path(cr);
    // Four marks at right angles that start at 0.12 r, which leaves the very centre open.
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.12, cy + std::sin(a) * r * 0.12);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.28, cy + std::sin(a) * r * 0.28);
    }
    Paint::stroke(cr, 4, Rgba::hex(0xffffff, 0.85));
    cairo_new_path(cr);
}

// When pressed, face, coins and plus move down by 2 together, while the shadow keeps its place and
// turns fainter.
void HudPainter::shopButton(cairo_t* cr, double w, double h, bool pressed) {
    double dy = pressed ? 2 : 0;
    Paint::shadowRect(cr, 4, 6, w - 8, h - 9, 18, 4, pressed ? 0.15 : 0.3);
    Paint::glossyRect(cr, 3, 3 + dy, w - 6, h - 9, 18, Rgba::hex(0xffb21e), pressed, 3);
    // Coin stack with a plus: buy more gold.
    for (int i = 0; i < 3; ++i) {
        // Coins are stacked from the bottom up, each 9 higher and covering part of the one below.
        // With h = 100 and the button up they lie at 62, 53 and 44.
        double y = h * 0.62 - i * 9 + dy;
        Paint::ellipse(cr, w * 0.36, y, 17, 8);
        Paint::fillVertical(cr, y - 8, y + 8, Rgba::hex(0xfff4a0), Rgba::hex(0xe09000));
        Paint::stroke(cr, 2, Rgba::hex(0x6b3a00));
        cairo_new_path(cr);
    }
    IconPainter::draw(cr, Icon::Plus, w * 0.7, h * 0.45 + dy, 30, Rgba::hex(0x7dff6a), Rgba::hex(0x1b5e0f));
}

// The corner radius is slightly less than half the face's height, so the ends are nearly round: h
// = 54 gives 20 where a full half circle would need 23.
void HudPainter::betButton(cairo_t* cr, double w, double h, bool pressed, bool plus) {
    double dy = pressed ? 2 : 0;
    Paint::glossyRect(cr, 3, 3 + dy, w - 6, h - 8, (h - 8) / 2.3, plus ? Rgba::hex(0x3ed16a) : Rgba::hex(0xff7043),
                      pressed, 3);
    IconPainter::draw(cr, plus ? Icon::Plus : Icon::Minus, w / 2, h / 2 - 1 + dy, h * 0.55, Rgba::hex(0xffffff),
                      Rgba::hex(0x222222));
}

void HudPainter::digitSlot(cairo_t* cr, double w, double h) {
    Paint::roundRect(cr, 2, 2, w - 4, h - 4, 8);
    Paint::colour(cr, Rgba::hex(0x3a1c05));
    cairo_fill(cr);
    Paint::roundRect(cr, 4, 4, w - 8, h - 8, 6);
    Paint::fillVertical(cr, 4, h - 4, Rgba::hex(0x2a1404), Rgba::hex(0x6a3a12));
    cairo_new_path(cr);
    cairo_move_to(cr, 5, h / 2);
    cairo_line_to(cr, w - 5, h / 2);
    Paint::stroke(cr, 1, Rgba::hex(0x000000, 0.35));
    cairo_new_path(cr);
}

void HudPainter::powerTrough(cairo_t* cr, double w, double h) {
    // The fill is drawn over this picture with the same centre; the trough holds it with a
    // rim, and the lightning badge caps the trough's left end outside the fill, so a growing
    // bar never covers it. The picture's right end stays empty to keep the two centred.
    const double fillLeft = (w - kPowerFillWidth) / 2;
    // The trough reaches 10 beyond the fill on each side; 3 of these are its rim, so 7 pixels of
    // channel show at either end.
    trough(cr, fillLeft - 10, 4, kPowerFillWidth + 20, h - 8);
    // Radius 14 plus half the stroke makes 15.25, so a centre 16 to the left of the fill stays
    // clear of it. The frame must be at least 62.5 wider than kPowerFillWidth, or the badge is cut
    // at the left.
    const double badge = fillLeft - 16;
    cairo_arc(cr, badge, h / 2, 14, 0, 2 * M_PI);
    Paint::fillVertical(cr, h / 2 - 14, h / 2 + 14, Rgba::hex(0xb67cff), Rgba::hex(0x5a22c8));
    Paint::stroke(cr, 2.5, Rgba::hex(0x1f0a4a));
    cairo_new_path(cr);
    IconPainter::draw(cr, Icon::Lightning, badge, h / 2, 21, Rgba::hex(0xfff36b), Rgba::hex(0x1f0a4a));
}

void HudPainter::powerFill(cairo_t* cr, double w, double h) {
    energyFill(cr, w, h, Rgba::hex(0xfff36b), Rgba::hex(0xff7a00));
}

void HudPainter::weaponSlot(cairo_t* cr, double w, double h, bool pressed) {
    double r = std::min(w, h) / 2 - 4;
    Paint::glow(cr, w / 2, h / 2, r + 4, Rgba::hex(0x9fe4ff, pressed ? 0.9 : 0.5));
    Paint::glossyCircle(cr, w / 2, h / 2, r, pressed ? Rgba::hex(0x45c0ff) : Rgba::hex(0x1e6fc8), pressed, 4);
    cairo_arc(cr, w / 2, h / 2, r * 0.74, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0x08203f, 0.55));
    cairo_fill(cr);
}

void HudPainter::notOwned(cairo_t* cr, double w, double h) {
    Paint::glow(cr, w / 2, h / 2, w * 0.45, Rgba::hex(0x000000, 0.35));
    double s = std::min(w, h);
    // A grey padlock: the weapon is for sale in the shop.
    double cx = w / 2;
    // The arc runs from the left over the top to the right, then the two legs are added. They end
    // at 0.5 h, below the top of the body at 0.46 h, so the body painted next hides their ends.
    cairo_arc(cr, cx, h * 0.4, s * 0.17, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.17, h * 0.5);
    cairo_move_to(cr, cx - s * 0.17, h * 0.5);
    cairo_line_to(cr, cx - s * 0.17, h * 0.4);
    Paint::stroke(cr, s * 0.1, Rgba::hex(0x222222));
    Paint::stroke(cr, s * 0.055, Rgba::hex(0xd0d4da));
    cairo_new_path(cr);
    Paint::roundRect(cr, cx - s * 0.25, h * 0.46, s * 0.5, s * 0.34, s * 0.07);
    Paint::stroke(cr, 3, Rgba::hex(0x222222));
    Paint::fillVertical(cr, h * 0.46, h * 0.8, Rgba::hex(0xc8ccd4), Rgba::hex(0x7a808c));
    cairo_new_path(cr);
    cairo_arc(cr, cx, h * 0.6, s * 0.05, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0x222222));
    cairo_fill(cr);
}

// State 1 is pressed and 2 is disabled; every other value draws the normal button.
void HudPainter::eggButton(cairo_t* cr, double w, double h, int state) {
    bool pressed = state == 1, disabled = state == 2;
    Rgba base = disabled ? Rgba::hex(0x8a8f99) : Rgba::hex(0xc0398a);
    double r = std::min(w, h) / 2 - 3;
    cairo_arc(cr, w / 2, h / 2 + 2, r, 0, 2 * M_PI);
    Paint::colour(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    Paint::glossyCircle(cr, w / 2, h / 2 + (pressed ? 1 : 0), r, base, pressed, 3);
    cairo_save(cr);
    // Moves the origin so that the egg's fixed 40 x 50 box is centred on the button; it does not
    // grow with the frame.
    cairo_translate(cr, w / 2 - 20, h / 2 - 25 + (pressed ? 1 : 0));
    if (disabled) {
        cairo_push_group(cr);
        EffectPainter::flyingEgg(cr, 40, 50);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.45);
    } else {
        EffectPainter::flyingEgg(cr, 40, 50);
    }
    cairo_restore(cr);
}

// A dark plate 3 pixels larger on each side forms the border. The icon well is 96 x 76, so the
// largest icon keeps 3 pixels free all round.
void HudPainter::taskCard(cairo_t* cr, double w, double h) {
    Paint::roundRect(cr, 2, 2, w - 4, h - 4, 18);
    Paint::colour(cr, Rgba::hex(0x2b1606));
    cairo_fill(cr);
    Paint::roundRect(cr, 5, 5, w - 10, h - 10, 15);
    Paint::fillVertical(cr, 5, h - 5, Rgba::hex(0x4a7fd0, 0.95), Rgba::hex(0x1b3f80, 0.95));
    cairo_new_path(cr);
    Paint::roundRect(cr, 8, 8, w - 16, h * 0.4, 12);
    Paint::colour(cr, Rgba{1, 1, 1, 0.14});
    cairo_fill(cr);
    // Icon well at the left (the icon is 90 x 70 at most).
    Paint::roundRect(cr, 10, h / 2 - 38, 96, 76, 12);
    Paint::colour(cr, Rgba::hex(0x0a1f44, 0.5));
    cairo_fill(cr);
}

void HudPainter::taskButton(cairo_t* cr, double w, double h) {
    double r = std::min(w, h) / 2 - 4;
    cairo_arc(cr, w / 2, h / 2 + 3, r, 0, 2 * M_PI);
    Paint::colour(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    Paint::glossyCircle(cr, w / 2, h / 2, r, Rgba::hex(0x2f9be8), false, 4);
    IconPainter::draw(cr, Icon::Scroll, w / 2, h / 2, r * 1.1, Rgba::hex(0xffffff), Rgba::hex(0x3a1c05));
}

// The ring is only stroked, so whatever lies beneath the marker shows through its middle. The red
// badge sits over the ring's upper right part, its highlight shifted up and left.
void HudPainter::taskMarker(cairo_t* cr, double w, double h) {
    double r = std::min(w, h) / 2 - 3;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    Paint::stroke(cr, 6, Rgba::hex(0xffe14d));
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.8, h * 0.2, r * 0.3, 0, 2 * M_PI);
    Paint::fillRadial(cr, w * 0.78, h * 0.17, r * 0.35, Rgba::hex(0xff8a7a), Rgba::hex(0xd81b1b));
    Paint::stroke(cr, 2.5, Rgba::hex(0x5a0a0a));
    cairo_new_path(cr);
    IconPainter::draw(cr, Icon::Exclamation, w * 0.8, h * 0.2, r * 0.42, Rgba::hex(0xffffff), Rgba::hex(0x5a0a0a));
}

// The string runs down to 12 while the tag's peak is at 8, so the tag painted over it hides the
// end and no gap can show.
void HudPainter::taskTag(cairo_t* cr, double w, double h) {
    // A wooden tag hanging from a string; the word "task" is written on its lower part.
    cairo_move_to(cr, w / 2, 0);
    cairo_line_to(cr, w / 2, 12);
    Paint::stroke(cr, 2, Rgba::hex(0x5a3a1a));
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, 8);
    cairo_line_to(cr, w - 6, 22);
    cairo_line_to(cr, w - 6, h - 4);
    cairo_line_to(cr, 6, h - 4);
    cairo_line_to(cr, 6, 22);
    cairo_close_path(cr);
    Paint::stroke(cr, 3, Rgba::hex(0x4a2306));
    Paint::fillVertical(cr, 8, h - 4, Rgba::hex(0xffd48a), Rgba::hex(0xd98a3a));
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, 18, 4, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0x4a2306));
    cairo_fill(cr);
}

// The tail is painted first and reaches under the body, whose left edge is at 10; only the tip
// towards x = 0 stays visible as a pointer.
void HudPainter::taskBubble(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 14, h * 0.45);
    cairo_line_to(cr, 0, h * 0.2);
    cairo_line_to(cr, 26, h * 0.32);
    cairo_close_path(cr);
    Paint::colour(cr, Rgba::hex(0x0d2a55));
    cairo_fill(cr);
    Paint::roundRect(cr, 10, 4, w - 14, h - 8, 16);
    Paint::fillVertical(cr, 4, h - 4, Rgba::hex(0x3f86e0, 0.95), Rgba::hex(0x1a4c9c, 0.95));
    Paint::stroke(cr, 3, Rgba::hex(0x0d2a55));
    cairo_new_path(cr);
}

// The crosshair has its own red and takes only the rim colour from this call. The dot has a fixed
// radius of 6 and sits in the opening between the arms: in a 90 x 70 frame the arms stop about
// 10.6 from the centre.
void HudPainter::taskHuntIcon(cairo_t* cr, double w, double h) {
    IconPainter::draw(cr, Icon::Crosshair, w / 2, h / 2, std::min(w, h) * 0.95, Rgba::hex(0xffffff),
                      Rgba::hex(0x222222));
    cairo_arc(cr, w / 2, h / 2, 6, 0, 2 * M_PI);
    Paint::colour(cr, Rgba::hex(0xff3b30));
    cairo_fill(cr);
}

void HudPainter::taskPlayIcon(cairo_t* cr, double w, double h) {
    IconPainter::draw(cr, Icon::Hourglass, w / 2, h / 2, std::min(w, h) * 0.95);
}
