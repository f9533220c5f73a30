/*
 * Declares stateless painters for the hunt's heads-up pieces. Every method is static and takes the
 * cairo context to draw with and the width and height of its piece, so calls share no state beyond
 * that context. Variants are chosen by arguments: a pressed or disabled flag, a prop index, or the
 * egg button's numeric state.
 */
#pragma once

#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/Rgba.h"

#include <cairo.h>

// The hunt's heads-up pieces: bars, counters, round buttons, prop buttons and the task layer.
class HudPainter {
public:
    static void levelPanel(cairo_t* cr, double w, double h);
    static void levelFill(cairo_t* cr, double w, double h);
    static void clock(cairo_t* cr, double w, double h);
    static void roundButton(cairo_t* cr, double w, double h, bool pressed, Icon icon, const Rgba& base);
    static void propButton(cairo_t* cr, double w, double h, int index, bool disabled);
    static void propShade(cairo_t* cr, double w, double h);
    static void propPicture(cairo_t* cr, double w, double h, int index);
    static void rangeCircle(cairo_t* cr, double w, double h);
    static void shopButton(cairo_t* cr, double w, double h, bool pressed);
    static void betButton(cairo_t* cr, double w, double h, bool pressed, bool plus);
    static void digitSlot(cairo_t* cr, double w, double h);
    // Width of the power bar's fill picture; the trough picture is wider and shares its centre.
    static constexpr int kPowerFillWidth = 200;
    // With both pictures on one centre, the trough reaches (260 - 200) / 2 = 30 units past the
    // fill at each end. Code that anchors the fill by its left edge must start it kPowerFillWidth
    // / 2 = 100 left of that centre, so changing either width alone alters the margin.
    static constexpr int kPowerTroughWidth = 260;
    static void powerTrough(cairo_t* cr, double w, double h);
    static void powerFill(cairo_t* cr, double w, double h);
    static void weaponSlot(cairo_t* cr, double w, double h, bool pressed);
    static void notOwned(cairo_t* cr, double w, double h);
    // state 0 normal, 1 pressed, 2 disabled.
    static void eggButton(cairo_t* cr, double w, double h, int state);
    static void taskCard(cairo_t* cr, double w, double h);
    static void taskButton(cairo_t* cr, double w, double h);
    static void taskMarker(cairo_t* cr, double w, double h);
    static void taskTag(cairo_t* cr, double w, double h);
    static void taskBubble(cairo_t* cr, double w, double h);
    static void taskHuntIcon(cairo_t* cr, double w, double h);
    static void taskPlayIcon(cairo_t* cr, double w, double h);
};
