#pragma once

#include <cairo.h>

// Cannons (seen from above, barrel pointing up, pivot at the picture's centre), their shots and
// nets, and the lightning weapon's sparks, charge and beam.
class WeaponPainter {
public:
    static void cannonSize(int kind, int level, int& w, int& h);
    static void cannon(cairo_t* cr, double w, double h, int kind, int level, int frame);
    // Shots are 37 wide: the game derives a shot's speed from its picture width.
    static void bulletSize(int kind, int level, int& w, int& h);
    static void bullet(cairo_t* cr, double w, double h, int kind, int level);
    static void netSize(int kind, int level, int& w, int& h);
    static void net(cairo_t* cr, double w, double h, int kind, int level);
    static void icon(cairo_t* cr, double w, double h, int kind);
    static void showcase(cairo_t* cr, double w, double h, int kind);
    static void spark(cairo_t* cr, double w, double h, int frame);
    static void charge(cairo_t* cr, double w, double h, int frame, int frames);
    static void chargeRelease(cairo_t* cr, double w, double h, int frame, int frames);
    // The beam starts at the bottom centre and runs up the whole picture.
    static void beam(cairo_t* cr, double w, double h, int frame, int frames);
};
