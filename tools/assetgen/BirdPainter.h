#pragma once

#include <cairo.h>

// The twenty bird kinds, seen from above with the head pointing up (the game turns the node to
// the flight heading). Frames of one animation share one size so the hit box never jumps.
class BirdPainter {
public:
    enum Anim { Flap, Glide };

    static void size(int kind, int& w, int& h);
    // frame of frames in the flapping or gliding cycle.
    static void bird(cairo_t* cr, double w, double h, int kind, Anim anim, int frame, int frames);
    // A little bird sitting on the edge of a message box, seen from the side (variant 0 or 1).
    static void perched(cairo_t* cr, double w, double h, int variant);
};
