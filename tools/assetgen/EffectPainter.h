#pragma once

#include <cairo.h>

enum class DigitStyle { Float, Timer, Gold };

// Rewards, bursts and particle textures: coins, eggs, the ice and fire balls, digit atlases.
class EffectPainter {
public:
    static void coin(cairo_t* cr, double w, double h, int frame, int frames);
    static void timesSign(cairo_t* cr, double w, double h);
    static void flyingEgg(cairo_t* cr, double w, double h);
    static void eggOpening(cairo_t* cr, double w, double h, int frame, int frames);
    static void goldPile(cairo_t* cr, double w, double h);
    static void hammer(cairo_t* cr, double w, double h);
    static void iceBurst(cairo_t* cr, double w, double h, int frame, int frames);
    static void fireBurst(cairo_t* cr, double w, double h, int frame, int frames);
    // Ten cells "0" to "9" side by side, each w / 10 wide.
    static void digits(cairo_t* cr, double w, double h, DigitStyle style);
    static void starParticle(cairo_t* cr, double w, double h);
    static void sparkleParticle(cairo_t* cr, double w, double h);
    static void softParticle(cairo_t* cr, double w, double h);
    static void leafParticle(cairo_t* cr, double w, double h);
    static void flash(cairo_t* cr, double w, double h);
};
