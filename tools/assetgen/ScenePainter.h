#pragma once

#include "tools/assetgen/Catalogue.h"

#include <cairo.h>

// Full-screen backgrounds, the bars across the screen edges, the title with its animated
// parts, the map cards and the bird guide.
class ScenePainter {
public:
    static void menuBackground(cairo_t* cr, double w, double h);
    // Map 0 day meadow, 1 sunset lake, 2 night mountains.
    static void fieldBackground(cairo_t* cr, double w, double h, int map);
    static void fieldBottomBar(cairo_t* cr, double w, double h);
    static void menuBottomBar(cairo_t* cr, double w, double h);
    static void roomTopBar(cairo_t* cr, double w, double h);
    static void title(cairo_t* cr, double w, double h, Lang lang);
    static void titleWing(cairo_t* cr, double w, double h, int frame, int frames);
    // Frame 0 open, 1 half closed, 2 closed.
    static void titleEyes(cairo_t* cr, double w, double h, int frame);
    static void titleGold(cairo_t* cr, double w, double h, int index);
    static void mapFrame(cairo_t* cr, double w, double h);
    // Card 0 is the closing "more to come" card, cards 1 to 3 show maps 0 to 2.
    static void mapCard(cairo_t* cr, double w, double h, int card);
    // Every kind with the gold one catch pays; numbers and pictures only.
    static void birdGuide(cairo_t* cr, double w, double h);
};
