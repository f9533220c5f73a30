#pragma once

#include "tools/assetgen/Rgba.h"

#include <cairo.h>

// clang-format off
enum class Icon {
    Camera, PropBag, Pause, Plus, Minus, Cart, Help, Trophy, Gear, Grid, Close, Play, Back,
    Lightning, Snowflake, Flame, Net, Double, Crosshair, Hourglass, Scroll, Exclamation, Save,
};
// clang-format on

// Pictograms for buttons: a light glyph with a dark rim, drawn into a square of side size
// centred on (cx, cy).
class IconPainter {
public:
    static void draw(cairo_t* cr, Icon icon, double cx, double cy, double size, const Rgba& fill = Rgba::hex(0xffffff),
                     const Rgba& rim = Rgba::hex(0x1d3557));
};
