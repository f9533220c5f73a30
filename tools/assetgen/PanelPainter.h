#pragma once

#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/IconPainter.h"
#include "tools/assetgen/Rgba.h"

#include <cairo.h>

#include <string>

// How a writing-only picture is lettered.
enum class LabelStyle { Banner, Small, Button, Dark, Warning };

// Panels, dialogs and menu buttons: one consistent look of warm wooden-gold frames around cream
// paper, glossy rounded buttons with a darker pressed state and a grey disabled state.
class PanelPainter {
public:
    // maxPx 0 fits the text to the picture; a pair of labels shown side by side passes the
    // smaller of their labelSize values so both are lettered alike.
    static void label(cairo_t* cr, double w, double h, const std::string& text, LabelStyle style, double maxPx = 0);
    [[nodiscard]] static double labelSize(double w, double h, const std::string& text, LabelStyle style);
    // A framed panel filling the picture; the common base of every dialog.
    static void frame(cairo_t* cr, double x, double y, double w, double h, const Rgba& paper);

    static void promptBox(cairo_t* cr, double w, double h);
    static void closeButton(cairo_t* cr, double w, double h, bool pressed);
    static void achievePanel(cairo_t* cr, double w, double h);
    static void achieveRow(cairo_t* cr, double w, double h, bool earned);
    static void giftButton(cairo_t* cr, double w, double h, bool pressed);
    static void videoButton(cairo_t* cr, double w, double h, bool pressed);
    static void startButton(cairo_t* cr, double w, double h, bool pressed, Lang lang);
    static void menuRoundButton(cairo_t* cr, double w, double h, bool pressed, Icon icon, const Rgba& base);
    static void arrow(cairo_t* cr, double w, double h, bool left);
    static void backButton(cairo_t* cr, double w, double h);
    static void pageDot(cairo_t* cr, double w, double h, bool active);
    static void contentPlate(cairo_t* cr, double w, double h);
    static void lockShade(cairo_t* cr, double w, double h);
    static void padlock(cairo_t* cr, double w, double h);
    static void storePanel(cairo_t* cr, double w, double h);
    static void ribbon(cairo_t* cr, double w, double h);
    static void tab(cairo_t* cr, double w, double h, bool active);
    static void itemCard(cairo_t* cr, double w, double h, bool pressed);
    static void detailPanel(cairo_t* cr, double w, double h);
    // A plain glossy button body; state 0 normal, 1 pressed, 2 disabled (grey).
    static void slab(cairo_t* cr, double w, double h, int state, const Rgba& base);
    static void settingsPanel(cairo_t* cr, double w, double h);
    static void switchTrack(cairo_t* cr, double w, double h);
    static void switchKnob(cairo_t* cr, double w, double h, bool on, Lang lang);
    static void ratePanel(cairo_t* cr, double w, double h);
    static void photoFrame(cairo_t* cr, double w, double h);
    static void saveButton(cairo_t* cr, double w, double h, bool pressed);
    static void hintCircle(cairo_t* cr, double w, double h);
    static void hand(cairo_t* cr, double w, double h);
    static void tipBubble(cairo_t* cr, double w, double h);
    static void tipPointer(cairo_t* cr, double w, double h);
};
