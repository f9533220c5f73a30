/*
 * Paints birds as cairo vector shapes, from above for flight and from the side for perching.
 * bird() looks a kind up in a table of twenty, turns the animation frame into a Pose, and gives
 * both to the tail and wing painters before it lays the body and head over their roots. Wing
 * length is corrected by a factor measured once per kind, by drawing the same wing code off screen
 * and finding how far the paint reaches. The helpers share the context's one path: stroking keeps
 * it, so a shape must end with a fill or cairo_new_path before the next begins.
 */
#include "tools/assetgen/BirdPainter.h"

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Rng.h"

#include "tools/assetgen/Catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace {

// Cone, Long and Hook share the default branch of drawBeak() and differ in width and tip; Duck,
// Pouch and Bent have outlines of their own. A new value without a case would be drawn with the
// cone's width.
enum class Beak { Cone, Duck, Hook, Long, Pouch, Bent };
// Fan, Fork, Wide and Streamers are variations of one feather fan in drawTail(), while Peacock and
// Stub have their own cases.
enum class Tail { Fan, Streamers, Fork, Wide, Peacock, Stub };
enum class Crest { None, Tuft, Ears, Crown, Plume, Cap };
// The shape changes the length, width and outward angle of the flight feathers; the coverts
// painted over them are the same for all three.
enum class Wing { Round, Pointed, Fingered };

// One bird's look, with lengths as fractions of the frame so that they follow the size passed to
// bird(). y grows downward and the bird faces up, so headY is smaller than bodyTop. For the
// sparrow, 48 high, the head centre lies at 0.28 * 48 = 13.4 and the body runs from 15.4 to 38.4.
// kKinds fills the fields by position, so adding or moving one here shifts the values in all
// twenty rows.
struct Kind {
    int w = 0, h = 0;  // frame size: wingspan x length
    // accent has no fixed place: it colours the red beak spot, the plume, the cap, the crane's
    // crown patch and the owl's irises. In kinds without such a part it is not painted.
    Rgba body, belly, wing, tip, head, beakColour, tailColour, accent;
    double headY = 0, headR = 0;                    // head centre and radius, fractions of h
    double bodyTop = 0, bodyBottom = 0, bodyW = 0;  // body extent (fractions of h) and half width (fraction of w)
    double neckW = 0;                               // neck half width (fraction of w); 0: the head sits on the body
    double beakLen = 0;                             // fraction of h
    Beak beak = {};
    Tail tail = {};
    Crest crest = {};
    Wing wingShape = {};
    double chord = 0;     // wing root chord, fraction of h
    int feathers = 0;     // flight feathers per wing
    bool spots = false;   // spotted back
    bool golden = false;  // glow and sparkles
    bool rainbow = false;
};

Rgba hx(uint32_t c, double a = 1) { return Rgba::hex(c, a); }

// Indexed by kind. Length grows with the kind's value; each kind has its own silhouette.
// clang-format off
const Kind kKinds[20] = {
    // 0 sparrow
    {58, 48, hx(0xb07a4a), hx(0xf3dcb4), hx(0x9a6438), hx(0x5e3a1c), hx(0xa0522d), hx(0xf2b233), hx(0x7a4a26), hx(0xffffff),
     0.28, 0.17, 0.32, 0.8, 0.2, 0, 0.1, Beak::Cone, Tail::Fan, Crest::None, Wing::Round, 0.36, 5, false, false, false},
    // 1 bluebird
    {68, 56, hx(0x3f8fe8), hx(0xffa65c), hx(0x2f74d6), hx(0x1d3f8a), hx(0x4aa0f5), hx(0x3a3a3a), hx(0x2a5ab8), hx(0xffffff),
     0.27, 0.16, 0.32, 0.8, 0.19, 0, 0.09, Beak::Cone, Tail::Fan, Crest::None, Wing::Round, 0.34, 5, false, false, false},
    // 2 parakeet
    {68, 62, hx(0x5ccf3a), hx(0xc8f08a), hx(0x2f9f2a), hx(0x1f5fbf), hx(0xffe34a), hx(0xff7a2a), hx(0x2f8fd8), hx(0xff4a3a),
     0.2, 0.13, 0.26, 0.6, 0.17, 0, 0.07, Beak::Hook, Tail::Streamers, Crest::None, Wing::Pointed, 0.3, 5, false, false, false},
    // 3 cardinal
    {80, 64, hx(0xe8322a), hx(0xff8a7a), hx(0xc01e1e), hx(0x7a1010), hx(0xf0443a), hx(0xff9a2a), hx(0xa01818), hx(0x1a1a1a),
     0.27, 0.15, 0.32, 0.78, 0.18, 0, 0.09, Beak::Cone, Tail::Fan, Crest::Tuft, Wing::Round, 0.34, 5, false, false, false},
    // 4 canary
    {92, 72, hx(0xffd93a), hx(0xfff3a0), hx(0xf5b800), hx(0x2a2a2a), hx(0xffe45a), hx(0xff8a2a), hx(0xe0a000), hx(0xffffff),
     0.26, 0.15, 0.31, 0.78, 0.17, 0, 0.08, Beak::Cone, Tail::Fork, Crest::None, Wing::Pointed, 0.32, 6, false, false, false},
    // 5 pigeon
    {106, 80, hx(0x9aa4b8), hx(0xc8cfe0), hx(0xb4bccc), hx(0x40444e), hx(0x6a7490), hx(0x5a5a5a), hx(0x7a8296), hx(0x3fc08a),
     0.24, 0.14, 0.3, 0.8, 0.16, 0, 0.07, Beak::Cone, Tail::Fan, Crest::None, Wing::Round, 0.36, 6, false, false, false},
    // 6 mallard duck
    {122, 92, hx(0x9a7652), hx(0xd8c0a0), hx(0xa8906e), hx(0x3a5ad8), hx(0x1f9a4a), hx(0xffc12a), hx(0x5a4a3a), hx(0xffffff),
     0.2, 0.14, 0.3, 0.84, 0.2, 0, 0.1, Beak::Duck, Tail::Stub, Crest::None, Wing::Pointed, 0.3, 6, false, false, false},
    // 7 seagull
    {150, 96, hx(0xffffff), hx(0xf0f4f8), hx(0xbfcfe0), hx(0x2a2a2a), hx(0xffffff), hx(0xffd23a), hx(0xf4f6f8), hx(0xe8322a),
     0.22, 0.12, 0.3, 0.82, 0.13, 0, 0.1, Beak::Long, Tail::Fan, Crest::None, Wing::Pointed, 0.26, 7, false, false, false},
    // 8 magpie
    {146, 108, hx(0x2c3150), hx(0xffffff), hx(0x34406e), hx(0x1a1f3a), hx(0x1f2238), hx(0x2a2a2a), hx(0x3a4aa0), hx(0xffffff),
     0.18, 0.11, 0.25, 0.62, 0.12, 0, 0.08, Beak::Long, Tail::Streamers, Crest::None, Wing::Round, 0.3, 7, false, false, false},
    // 9 eagle
    {226, 160, hx(0x6a4020), hx(0x8a5a30), hx(0x7a4a22), hx(0x2a1608), hx(0xffffff), hx(0xffc82a), hx(0xffffff), hx(0xffd23a),
     0.2, 0.1, 0.27, 0.76, 0.1, 0, 0.08, Beak::Hook, Tail::Wide, Crest::None, Wing::Fingered, 0.3, 7, false, false, false},
    // 10 swan
    {204, 156, hx(0xffffff), hx(0xf4f6ff), hx(0xf2f4fc), hx(0xd8def0), hx(0xffffff), hx(0xff8a1a), hx(0xeef0f8), hx(0x2a2a2a),
     0.1, 0.07, 0.32, 0.82, 0.13, 0.035, 0.07, Beak::Duck, Tail::Stub, Crest::None, Wing::Round, 0.3, 8, false, false, false},
    // 11 golden pheasant (drops the golden egg)
    {196, 176, hx(0xffc21a), hx(0xfff0a0), hx(0xe8a010), hx(0xb05a00), hx(0xffe14a), hx(0xffe0a0), hx(0xffb000), hx(0xff5a1a),
     0.16, 0.08, 0.24, 0.54, 0.1, 0, 0.05, Beak::Cone, Tail::Streamers, Crest::Crown, Wing::Round, 0.24, 7, true, true, false},
    // 12 flamingo
    {156, 124, hx(0xff8ab0), hx(0xffc2d6), hx(0xff6a98), hx(0x2a2a2a), hx(0xff9abc), hx(0xffe0ea), hx(0xff7aa4), hx(0x2a2a2a),
     0.1, 0.07, 0.36, 0.82, 0.12, 0.03, 0.08, Beak::Bent, Tail::Stub, Crest::None, Wing::Pointed, 0.28, 7, false, false, false},
    // 13 pelican
    {166, 128, hx(0xf4f0e8), hx(0xfffaf0), hx(0xe4e0d6), hx(0x3a3a40), hx(0xffffff), hx(0xffa63a), hx(0xe8e4dc), hx(0xffd23a),
     0.26, 0.1, 0.34, 0.84, 0.14, 0, 0.2, Beak::Pouch, Tail::Stub, Crest::None, Wing::Fingered, 0.3, 7, false, false, false},
    // 14 kingfisher
    {172, 134, hx(0x1fb8d8), hx(0xff8a2a), hx(0x1f9ad8), hx(0x0f5a9a), hx(0x1f7fd0), hx(0x1a1a1a), hx(0x1f7fc8), hx(0xffffff),
     0.28, 0.12, 0.36, 0.82, 0.15, 0, 0.18, Beak::Long, Tail::Fan, Crest::None, Wing::Round, 0.32, 7, true, false, false},
    // 15 heron
    {180, 138, hx(0x8aa0b8), hx(0xdde6f0), hx(0x9ab0c8), hx(0x2a3444), hx(0xf4f8fc), hx(0xffd23a), hx(0x7a90a8), hx(0x1a1a1a),
     0.14, 0.07, 0.34, 0.82, 0.12, 0.028, 0.14, Beak::Long, Tail::Stub, Crest::Plume, Wing::Round, 0.3, 8, false, false, false},
    // 16 owl
    {160, 128, hx(0xa0784a), hx(0xf0dcb4), hx(0x8a6238), hx(0x4a3018), hx(0xb08a5a), hx(0xffc82a), hx(0x7a5430), hx(0xff9a1a),
     0.28, 0.2, 0.4, 0.86, 0.2, 0, 0.06, Beak::Hook, Tail::Fan, Crest::Ears, Wing::Round, 0.34, 7, true, false, false},
    // 17 night raven
    {176, 134, hx(0x2a2f6a), hx(0x4a5aa8), hx(0x323a80), hx(0x5ad8ff), hx(0x3a3f8a), hx(0xd8e0f0), hx(0x2a2f6a), hx(0x7ff8ff),
     0.2, 0.11, 0.29, 0.8, 0.14, 0, 0.1, Beak::Long, Tail::Wide, Crest::Cap, Wing::Fingered, 0.3, 7, false, false, false},
    // 18 red-crowned crane
    {190, 144, hx(0xffffff), hx(0xf4f6fa), hx(0xf6f8fc), hx(0x1a1a1a), hx(0x1a1a1a), hx(0xd8c060), hx(0x1a1a1a), hx(0xe8322a),
     0.09, 0.065, 0.34, 0.8, 0.12, 0.026, 0.1, Beak::Long, Tail::Stub, Crest::Crown, Wing::Fingered, 0.28, 8, false, false, false},
    // 19 rainbow treasure bird
    {256, 214, hx(0x3fb8ff), hx(0xc8f4ff), hx(0x7a5aff), hx(0xff4a8a), hx(0x2f8fff), hx(0xffd23a), hx(0x3fd88a), hx(0xffd23a),
     0.13, 0.075, 0.22, 0.48, 0.085, 0, 0.05, Beak::Hook, Tail::Peacock, Crest::Crown, Wing::Round, 0.22, 9, false, true, true},
};
// clang-format on

const Rgba kOutline = Rgba::hex(0x24160c);

// Seven stops make six intervals, and t is wrapped below 1 so that i stays at 5 or less and
// stops[i + 1] exists. For t = 0.45, x is 2.7: the colour lies between stops 2 and 3, yellow and
// green, with 0.7 as the mix. The last stop is pink and not the first red, so the hue jumps where
// t passes a whole number.
Rgba rainbowHue(double t) {
    const Rgba stops[] = {hx(0xff4a4a), hx(0xff9a2a), hx(0xffe03a), hx(0x4ad86a),
                          hx(0x3aa8ff), hx(0x8a5aff), hx(0xff4aa8)};
    t = t - std::floor(t);
    double x = t * 6;
    int i = static_cast<int>(x);
    return stops[i].mix(stops[i + 1], x - i);
}

// A feather blade from (x, y) along angle a (radians, 0 = +x, y down), length len, half width wd.
void blade(cairo_t* cr, double x, double y, double a, double len, double wd) {
    // (ca, sa) points along the blade and (px, py) across it, so points are given as a distance
    // along plus a distance to one side. With a = pi / 2 the direction is (0, 1) and the tip lands
    // at (x, y + len), straight behind the bird. The sides bulge past wd through the 1.3 control
    // points and meet in a point. The function only adds to the path, so the caller has to paint
    // it.
    double ca = std::cos(a), sa = std::sin(a), px = -sa, py = ca;
    cairo_move_to(cr, x + px * wd, y + py * wd);
    cairo_curve_to(cr, x + ca * len * 0.5 + px * wd * 1.3, y + sa * len * 0.5 + py * wd * 1.3,
                   x + ca * len * 0.95 + px * wd * 0.6, y + sa * len * 0.95 + py * wd * 0.6, x + ca * len,
                   y + sa * len);
    cairo_curve_to(cr, x + ca * len * 0.95 - px * wd * 0.6, y + sa * len * 0.95 - py * wd * 0.6,
                   x + ca * len * 0.5 - px * wd * 1.3, y + sa * len * 0.5 - py * wd * 1.3, x - px * wd, y - py * wd);
    cairo_close_path(cr);
}

// The fill comes after the stroke and covers its inner half, so about lw / 2 of outline stays
// visible around the shape. cairo_fill also clears the path, which is why callers need no
// cairo_new_path afterwards.
void inked(cairo_t* cr, const Rgba& fill, double lw) {
    Paint::stroke(cr, lw, kOutline);
    Paint::colour(cr, fill);
    cairo_fill(cr);
}

// The moving part of a frame, free of any kind's measurements. bird() computes one Pose and uses
// it for tail, body and both wings, which keeps them in step.
struct Pose {
    double span = 1;    // projected wing length factor
    double sweep = 0;   // tip shift along the body (fraction of wing length, + backward)
    double light = 0;   // wing shade
    double spread = 1;  // flight feathers fanned (1) or folded (0)
    double tailFan = 1;
    double bob = 0;  // body stretch
};

Pose poseFor(BirdPainter::Anim anim, int frame, int frames) {
    Pose p;
    // max() keeps a frame count of zero from dividing by zero. Frame number `frames` would give
    // the same pose as frame 0, so the cycle loops without a jump.
    double th = 2 * M_PI * frame / std::max(frames, 1);
    if (anim == BirdPainter::Flap) {
        // Frame 0 wings raised, half way wings lowered; seen from above a raised or lowered wing
        // looks shorter, the downstroke leads with the tips, the upstroke folds them back.
        double s = std::sin(th), c = std::cos(th);
        // In a cycle of four frames the span is 0.5, 1, 0.5 and 0.86: shortest with the wings up
        // or down, full in the middle of the downstroke and 14% less in the middle of the
        // upstroke. The power below 1 opens the wing quickly after each turn.
        p.span = 0.5 + 0.5 * std::pow(std::fabs(s), 0.8);
        if (s < 0) p.span *= 0.86;
        // The tips run from -0.08 (forward) in the middle of the downstroke to 0.24 (backward) in
        // the middle of the upstroke, around a resting value of 0.08.
        p.sweep = -0.16 * s + 0.08;
        p.light = 0.16 * c;
        // This is a switch, not a blend. At frame 0 the sine is exactly 0, which counts as
        // upstroke, so the raised wing has folded feathers.
        p.spread = s > 0 ? 1.0 : 0.55;
        p.tailFan = 0.9 + 0.1 * c;
        p.bob = 0.02 * c;
    } else {
        // Gliding hardly moves: the span stays between 0.94 and 1 and the feathers stay fanned.
        // bob keeps its default of 0, so the body does not stretch.
        p.span = 0.97 + 0.03 * std::cos(th);
        p.sweep = 0.04 + 0.03 * std::sin(th);
        p.light = 0.04 * std::cos(th);
        p.spread = 1.0;
        p.tailFan = 1.0 + 0.12 * std::sin(th);
    }
    return p;
}

// reach shortens the wing along its span (arm and flight feathers) and keeps its depth, so a wing
// made to fit its frame stays as broad as it was.
void drawWing(cairo_t* cr, const Kind& k, double w, double h, double cx, double shoulderY, const Pose& pose, double lw,
              int kindIndex, double reach) {
    // The hinge lies inside the body, at 55% of its half width, so the body painted later hides
    // the wing's inner end. wingRoot() repeats this formula and has to change with it.
    double rootX = cx + k.bodyW * w * 0.55;
    double c = k.chord * h;
    // L is the room from the hinge to two pixels inside the frame. For the sparrow that is 27 -
    // 6.4 = 20.6, halved by the span of flapping frame 0. Feathers start as far out as 0.9 * L and
    // extend beyond it, which is why measureWingScale() looks at the paint and not at this number.
    double L = (w / 2 - 2) - (rootX - cx);
    L *= pose.span * reach;
    double tipY = shoulderY + pose.sweep * L;
    Rgba wing = k.wing.shade(pose.light), tip = k.tip.shade(pose.light * 0.6);

    // Flight feathers under the coverts.
    int n = k.feathers;
    double featherLen = c * (k.wingShape == Wing::Pointed ? 0.95 : k.wingShape == Wing::Fingered ? 0.9 : 0.8) * reach;
    // The outermost feather is painted first, so those nearer the body overlap it. A single
    // feather would make n - 1 zero; it is treated as the outer one.
    for (int i = n - 1; i >= 0; --i) {
        double t = n > 1 ? static_cast<double>(i) / (n - 1) : 1;  // 0 inner, 1 outer
        double bx = rootX + L * (0.18 + 0.72 * t);
        double by = shoulderY + c * (0.35 - 0.2 * t) + (tipY - shoulderY) * t;
        double aBack = M_PI / 2 - 0.15, aOut = (k.wingShape == Wing::Pointed ? 0.05 : -0.15) + pose.sweep * 0.8;
        // Angle 0 points outward and pi / 2 backward, so the feathers turn from almost straight
        // back at the body to outward at the tip. Fanned feathers (spread 1) turn evenly. Folded
        // ones (0.55) use the power 1.27, so the middle feather has made 0.41 of the turn instead
        // of 0.5 and lies further back.
        double a = aBack + (aOut - aBack) * std::pow(t, 1.6 - 0.6 * pose.spread);
        // Fingered wings get longer, thinner outer feathers with gaps between them. With seven
        // feathers t is i / 6, so the limit of 0.55 picks the outer three.
        double len = featherLen * (0.75 + 0.45 * t) * (k.wingShape == Wing::Fingered && t > 0.55 ? 1.15 : 1.0);
        // Together with the line above, a pointed wing grows from 0.6 of featherLen at the body to
        // 1.68 at the tip.
        if (k.wingShape == Wing::Pointed) len *= 0.8 + 0.6 * t;
        double wd = c * (k.wingShape == Wing::Fingered && t > 0.55 ? 0.1 : 0.16);
        blade(cr, bx, by, a, len, wd);
        // Stopping at 0.85 keeps the outermost rainbow feather short of the wrap in rainbowHue().
        // Other kinds blend up to 35% of the wing colour into the feathers near the body and leave
        // the outermost one in the pure tip colour.
        Rgba f = k.rainbow ? rainbowHue(t * 0.85) : tip.mix(wing, 0.35 * (1 - t));
        inked(cr, f, lw * 0.8);
        if (k.rainbow || kindIndex == 11) {
            blade(cr, bx, by, a, len * 0.6, wd * 0.35);
            Paint::colour(cr, Rgba{1, 1, 1, 0.35});
            cairo_fill(cr);
        }
    }
    // Coverts: the wing's main surface from the shoulder to the wrist.
    double wristX = rootX + L * 0.78, wristY = tipY + c * 0.05;
    // The coverts start two pixels inside the hinge and are painted after the feathers, so they
    // hide the feathers' blunt bases.
    cairo_move_to(cr, rootX - 2, shoulderY - c * 0.3);
    cairo_curve_to(cr, rootX + L * 0.3, shoulderY - c * 0.5, wristX - L * 0.1, wristY - c * 0.35, wristX + L * 0.08,
                   wristY - c * 0.05);
    cairo_curve_to(cr, wristX, wristY + c * 0.3, rootX + L * 0.45, shoulderY + c * 0.62, rootX - 2,
                   shoulderY + c * 0.75);
    cairo_close_path(cr);
    Paint::stroke(cr, lw, kOutline);
    Paint::fillVertical(cr, shoulderY - c * 0.5, shoulderY + c * 0.8, wing.shade(0.2), wing.shade(-0.12));
    cairo_new_path(cr);
    // Covert feather rows.
    for (int row = 0; row < 2; ++row) {
        // The second row sits a quarter of the chord further back and its bumps end 15% closer to
        // the hinge. Both rows follow part of the wrist's shift, so they bend with the wing when
        // it sweeps.
        cairo_move_to(cr, rootX + L * 0.05, shoulderY + c * (0.1 + 0.25 * row));
        int bumps = 4;
        for (int i = 1; i <= bumps; ++i) {
            double x = rootX + L * (0.05 + 0.6 * i / bumps) * (1 - 0.15 * row);
            double y = shoulderY + c * (0.1 + 0.25 * row) + (wristY - shoulderY) * i / bumps * 0.7;
            cairo_curve_to(cr, x - L * 0.06, y + c * 0.14, x - L * 0.02, y + c * 0.12, x, y);
        }
        Paint::stroke(cr, lw * 0.6, wing.shade(-0.4).withAlpha(0.8));
        cairo_new_path(cr);
    }
    if (kindIndex == 6) {
        // Mallard's blue speculum.
        Paint::roundRect(cr, rootX + L * 0.2, shoulderY + c * 0.35, L * 0.3, c * 0.2, c * 0.08);
        Paint::colour(cr, hx(0x3a5ad8));
        cairo_fill_preserve(cr);
        Paint::stroke(cr, lw * 0.5, hx(0xffffff));
        cairo_new_path(cr);
    }
    if (kindIndex == 5) {
        for (int b = 0; b < 2; ++b) {
            // Two dark bars for the pigeon. Their outer ends take half of the wrist's shift, so
            // the bars tilt with the sweep instead of staying level.
            cairo_move_to(cr, rootX + L * 0.15, shoulderY + c * (0.3 + 0.18 * b));
            cairo_line_to(cr, rootX + L * 0.55, shoulderY + c * (0.25 + 0.18 * b) + (wristY - shoulderY) * 0.5);
            Paint::stroke(cr, lw * 1.2, hx(0x3a3e48));
            cairo_new_path(cr);
        }
    }
    if (kindIndex == 8) {
        // The magpie's white wing patch, sized from L and c, so it narrows with the wing in the
        // short poses.
        Paint::ellipse(cr, rootX + L * 0.42, shoulderY + c * 0.18, L * 0.14, c * 0.16);
        Paint::colour(cr, hx(0xffffff));
        cairo_fill(cr);
    }
    // Sheen along the leading edge.
    cairo_move_to(cr, rootX + L * 0.05, shoulderY - c * 0.22);
    cairo_curve_to(cr, rootX + L * 0.3, shoulderY - c * 0.36, wristX - L * 0.15, wristY - c * 0.25, wristX,
                   wristY - c * 0.1);
    Paint::stroke(cr, lw * 0.9, Rgba{1, 1, 1, 0.45});
    cairo_new_path(cr);
}

// Where a wing hinges on the body: the scale of the wing cycle is taken about this point.
void wingRoot(const Kind& k, double w, double h, double& x, double& y) {
    // These must stay equal to rootX in drawWing() and shoulderY in bird(). If they drift apart,
    // the wing is measured in a different place from where it is painted.
    x = w / 2 + k.bodyW * w * 0.55;
    y = k.bodyTop * h + (k.bodyBottom - k.bodyTop) * h * 0.22;
}

// The lower limit matters for the shortest bird: 48 * 0.03 is 1.44, so the sparrow gets 1.6, while
// the eagle's height of 160 gives 4.8.
double lineWidth(double h) { return std::max(1.6, h * 0.03); }

// The scale of a kind's wings that lets the widest pose of its flapping and gliding cycles end
// inside the frame's clear ring, found by drawing the right wing in every pose and finding how far
// its paint reaches.
double measureWingScale(int kindIndex) {
    // Everything is measured at the kind's own table size. The result is 1 when the wing already
    // fits. Otherwise it is the needed ratio raised to 0.7: a wing that should shrink to 0.8 gets
    // 0.86, so by itself it still ends a little outside the room.
    const Kind& k = kKinds[kindIndex];
    const double w = k.w, h = k.h, lw = lineWidth(h);
    double rootX, rootY;
    wingRoot(k, w, h, rootX, rootY);
    // The surface has a whole frame width to spare on the right, above and below, so paint that
    // leaves the frame is still on the surface and can be measured.
    const int pad = k.w;
    const int sw = k.w + pad, sh = k.h + 2 * pad;
    double reach = rootX;
    auto measure = [&](const Pose& pose) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
        cairo_t* cr = cairo_create(s);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        cairo_translate(cr, 0, pad);
        // A reach of 1 asks for the uncorrected wing. Calling wingScale() here would enter the
        // same call_once again.
        drawWing(cr, k, w, h, w / 2, rootY, pose, lw, kindIndex, 1.0);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < sh; ++y) {
            // Reading whole 32-bit words puts alpha in the top byte on either byte order, as
            // ARGB32 is defined on native words.
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            // Each row is searched from the right and no further than the best reach so far, so a
            // pose can extend the reach but not reduce it. x + 1 is the right edge of the pixel
            // found.
            for (int x = sw - 1; x > reach; --x)
                if (static_cast<int>(row[x] >> 24) > kClearAlpha) {
                    reach = x + 1;
                    break;
                }
        }
        cairo_surface_destroy(s);
    };
    // Every frame count in use and a fine sweep of the cycle in between.
    for (int frames : {4, 5, 6, 7, 8, 24})
        for (int f = 0; f < frames; ++f) {
            // Both animations feed one maximum, so a bird keeps the same wing scale when it
            // changes from flapping to gliding. The frame counts add up to 54, which makes 108
            // drawings per kind.
            measure(poseFor(BirdPainter::Flap, f, frames));
            measure(poseFor(BirdPainter::Glide, f, frames));
        }
    // Outlines keep their width, so only the wing's shape shortens.
    double room = w - (kClearMargin + 1) - lw / 2 - rootX, span = reach - lw / 2 - rootX;
    // The wings take most of the shortening, the whole bird (fitted with its frame) the rest: short
    // stubs on a big body and a tiny bird with long wings both read worse than a bit of each.
    return span > room ? std::pow(room / span, 0.7) : 1.0;
}

// Measuring is slow, so it runs once per kind, on first use. call_once makes other threads that
// ask for the same kind wait, and lets different kinds be measured at the same time. Both arrays
// are indexed by kind and must grow with kKinds.
double wingScale(int kindIndex) {
    static std::array<std::once_flag, 20> measured;
    static std::array<double, 20> scale;
    std::call_once(measured[kindIndex], [kindIndex] { scale[kindIndex] = measureWingScale(kindIndex); });
    return scale[kindIndex];
}

void drawTail(cairo_t* cr, const Kind& k, double w, double h, double cx, double rootY, const Pose& pose, double lw,
              int kindIndex) {
    // The tail ends two pixels above the frame's bottom edge. rootY lies inside the body, which is
    // painted later and covers the feather bases.
    double len = h - 2 - rootY;
    double wd = k.bodyW * w * 0.45;
    switch (k.tail) {
        case Tail::Peacock: {
            // Treasure bird: a great round fan with rainbow eye spots.
            int n = 15;
            // Fifteen blades spread over 2.3 radians, about 132 degrees, at tailFan 1. Blade 7 has
            // t = 0.5 and points straight back.
            double R = len * 0.98;
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / (n - 1);
                double a = M_PI / 2 + (t - 0.5) * 2.3 * pose.tailFan;
                blade(cr, cx, rootY, a, R, R * 0.11);
                Paint::stroke(cr, lw * 0.8, kOutline);
                // On the last blade t is 1, which rainbowHue() wraps to 0, so both ends of the fan
                // are red. The path survives the fill and has to be dropped before the eye spot.
                Paint::fillRadial(cr, cx, rootY, R, rainbowHue(t).shade(0.3), rainbowHue(t + 0.15).shade(-0.1));
                cairo_new_path(cr);
                double ex = cx + std::cos(a) * R * 0.8, ey = rootY + std::sin(a) * R * 0.8;
                Paint::ellipse(cr, ex, ey, R * 0.075, R * 0.085);
                Paint::colour(cr, hx(0xffe14a));
                cairo_fill(cr);
                Paint::ellipse(cr, ex, ey, R * 0.045, R * 0.05);
                Paint::colour(cr, hx(0x1a3a9a));
                cairo_fill(cr);
                Paint::ellipse(cr, ex - R * 0.012, ey - R * 0.015, R * 0.015, R * 0.015);
                Paint::colour(cr, hx(0xffffff));
                cairo_fill(cr);
            }
            break;
        }
        case Tail::Stub: {
            int n = 5;
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / (n - 1);
                double a = M_PI / 2 + (t - 0.5) * 0.9 * pose.tailFan;
                // The stub feathers begin a fifth of len before the root and are 0.75 of len long,
                // so the middle one ends at 0.55 of the way to the tail limit.
                blade(cr, cx, rootY - len * 0.2, a, len * 0.75, wd * 0.5);
                inked(cr, k.tailColour.shade(-0.1 * std::fabs(t - 0.5)), lw * 0.8);
            }
            if (kindIndex == 6) {
                // Drake's curl.
                cairo_arc(cr, cx, rootY + len * 0.35, len * 0.12, M_PI, 2.5 * M_PI);
                Paint::stroke(cr, lw * 1.2, hx(0x1a1a1a));
                cairo_new_path(cr);
            }
            break;
        }
        default: {
            bool wide = k.tail == Tail::Wide;
            int n = wide ? 7 : 5;
            double spread = (wide ? 1.1 : k.tail == Tail::Fork ? 0.8 : 0.7) * pose.tailFan;
            // The fan of a streamer tail is cut to 62% so that the two long feathers added below
            // stand out behind it.
            double fl = k.tail == Tail::Streamers ? len * 0.62 : len;
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / (n - 1);
                double a = M_PI / 2 + (t - 0.5) * spread;
                // A fork is shortest in the middle, 0.75 of fl, and full length at both edges,
                // which makes the notch. The other tails do the reverse, from 1 in the middle to
                // 0.925 at the edges, and look rounded.
                double l =
                    fl * (k.tail == Tail::Fork ? 0.75 + 0.5 * std::fabs(t - 0.5) : 1.0 - 0.15 * std::fabs(t - 0.5));
                blade(cr, cx, rootY, a, l, wd * (wide ? 0.42 : 0.55));
                Rgba f = k.tailColour.shade(0.08 - 0.16 * std::fabs(t - 0.5));
                inked(cr, f, lw * 0.8);
            }
            if (k.tail == Tail::Streamers) {
                for (int s = -1; s <= 1; s += 2) {
                    blade(cr, cx + s * wd * 0.15, rootY, M_PI / 2 + s * 0.06 * pose.tailFan, len, wd * 0.32);
                    inked(cr, kindIndex == 11 ? hx(0xffd23a) : k.tailColour.shade(-0.15), lw * 0.8);
                    if (kindIndex == 11) {
                        // Barred golden tail.
                        for (int b = 1; b < 6; ++b) {
                            double y = rootY + len * b / 6.5;
                            Paint::ellipse(cr, cx + s * wd * 0.15 + s * std::sin(0.06) * (y - rootY), y, wd * 0.18,
                                           len * 0.02);
                            Paint::colour(cr, hx(0x8a4a00));
                            cairo_fill(cr);
                        }
                    }
                }
            }
            break;
        }
    }
}

void drawBeak(cairo_t* cr, const Kind& k, double h, double cx, double headTop, double headR, double lw) {
    double L = k.beakLen * h;
    // The beak points up, towards smaller y, and starts inside the head, which is painted over it
    // afterwards. Part of beakLen is therefore hidden: the sparrow's beak is 4.8 long, but 2.9 of
    // that lies under the head and about 1.9 shows.
    double base = headTop + headR * 0.35;
    switch (k.beak) {
        case Beak::Duck:
            // The bill runs 0.3 of the head radius beyond L, so duck bills come out longer than
            // beakLen alone suggests.
            Paint::roundRect(cr, cx - headR * 0.42, base - L - headR * 0.3, headR * 0.84, L + headR * 0.45,
                             headR * 0.35);
            inked(cr, k.beakColour, lw);
            Paint::ellipse(cr, cx, base - L - headR * 0.12, headR * 0.16, headR * 0.1);
            Paint::colour(cr, k.beakColour.shade(-0.4));
            cairo_fill(cr);
            break;
        case Beak::Pouch:
            cairo_move_to(cr, cx - headR * 0.4, base);
            cairo_curve_to(cr, cx - headR * 0.55, base - L * 0.5, cx - headR * 0.3, base - L, cx, base - L - 1);
            cairo_curve_to(cr, cx + headR * 0.3, base - L, cx + headR * 0.55, base - L * 0.5, cx + headR * 0.4, base);
            cairo_close_path(cr);
            inked(cr, k.beakColour, lw);
            cairo_move_to(cr, cx, base - L * 0.1);
            cairo_line_to(cr, cx, base - L * 0.9);
            Paint::stroke(cr, lw * 0.6, k.beakColour.shade(-0.4));
            cairo_new_path(cr);
            break;
        case Beak::Bent:
            cairo_move_to(cr, cx - headR * 0.3, base);
            cairo_line_to(cr, cx - headR * 0.22, base - L * 0.55);
            cairo_line_to(cr, cx, base - L);
            cairo_line_to(cr, cx + headR * 0.22, base - L * 0.55);
            cairo_line_to(cr, cx + headR * 0.3, base);
            cairo_close_path(cr);
            inked(cr, k.beakColour, lw);
            // The dark tip reuses the outline's two shoulder points and its tip, so it fits the
            // beak exactly. If the outline changes, these points have to follow.
            cairo_move_to(cr, cx - headR * 0.22, base - L * 0.55);
            cairo_line_to(cr, cx, base - L);
            cairo_line_to(cr, cx + headR * 0.22, base - L * 0.55);
            cairo_close_path(cr);
            Paint::colour(cr, hx(0x2a2a2a));
            cairo_fill(cr);
            break;
        default: {
            // The width depends on the head, not on the beak's length: 0.42 of the radius for
            // Long, 0.6 for Hook and 0.7 for Cone.
            double bw = k.beak == Beak::Long ? headR * 0.42 : k.beak == Beak::Hook ? headR * 0.6 : headR * 0.7;
            cairo_move_to(cr, cx - bw / 2, base);
            cairo_curve_to(cr, cx - bw * 0.4, base - L * 0.5, cx - bw * 0.1, base - L * 0.9, cx, base - L);
            cairo_curve_to(cr, cx + bw * 0.1, base - L * 0.9, cx + bw * 0.4, base - L * 0.5, cx + bw / 2, base);
            cairo_close_path(cr);
            Paint::stroke(cr, lw, kOutline);
            Paint::fillVertical(cr, base - L, base, k.beakColour.shade(0.25), k.beakColour.shade(-0.15));
            cairo_new_path(cr);
            if (k.beak == Beak::Hook) {
                cairo_move_to(cr, cx - bw * 0.2, base - L * 0.7);
                cairo_line_to(cr, cx, base - L);
                cairo_line_to(cr, cx + bw * 0.2, base - L * 0.7);
                cairo_close_path(cr);
                Paint::colour(cr, k.beakColour.shade(-0.45));
                cairo_fill(cr);
            }
            // The test looks at the accent colour and not at the kind, so it matches both Long
            // beaks with the accent 0xe8322a, kinds 7 and 18. Changing an accent in the table can
            // add or remove the spot.
            if (k.beak == Beak::Long && k.accent.r > 0.8 && k.accent.g < 0.3) {
                // Gull's red spot.
                cairo_arc(cr, cx, base - L * 0.65, bw * 0.14, 0, 2 * M_PI);
                Paint::colour(cr, k.accent);
                cairo_fill(cr);
            }
            break;
        }
    }
}

void drawEyes(cairo_t* cr, double cx, double hy, double r, double lw, bool big, const Rgba& iris) {
    // Big eyes are larger and sit closer together. The iris colour is used for them alone;
    // ordinary eyes are white around the pupil.
    double er = r * (big ? 0.4 : 0.3), dx = r * (big ? 0.48 : 0.6);
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * dx, ey = hy - r * 0.12;
        if (big) {
            cairo_arc(cr, ex, ey, er * 1.25, 0, 2 * M_PI);
            Paint::colour(cr, Rgba::hex(0xfff0d0));
            cairo_fill(cr);
        }
        cairo_arc(cr, ex, ey, er, 0, 2 * M_PI);
        Paint::stroke(cr, lw * 0.7, kOutline);
        Paint::colour(cr, big ? iris : Rgba::hex(0xffffff));
        cairo_fill(cr);
        // The pupils move slightly outward and forward with the side s. The glint painted next is
        // shifted to the left in both eyes, in keeping with the shading on head and body, which is
        // lit from the upper left.
        cairo_arc(cr, ex + s * er * 0.08, ey - er * 0.18, er * (big ? 0.5 : 0.62), 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0x14100c));
        cairo_fill(cr);
        cairo_arc(cr, ex + s * er * 0.08 - er * 0.22, ey - er * 0.38, er * 0.24, 0, 2 * M_PI);
        Paint::colour(cr, Rgba::hex(0xffffff));
        cairo_fill(cr);
    }
}

void drawCrest(cairo_t* cr, const Kind& k, double cx, double hy, double r, double lw, int kindIndex) {
    switch (k.crest) {
        case Crest::Tuft:
            // The head faces up, so larger y is the back of the head. The tuft ends 1.45 radii
            // behind the centre, which leaves 0.45 of a radius showing past the head.
            cairo_move_to(cr, cx - r * 0.35, hy - r * 0.2);
            cairo_curve_to(cr, cx - r * 0.2, hy + r * 0.6, cx, hy + r * 1.2, cx, hy + r * 1.45);
            cairo_curve_to(cr, cx, hy + r * 1.2, cx + r * 0.2, hy + r * 0.6, cx + r * 0.35, hy - r * 0.2);
            cairo_close_path(cr);
            inked(cr, k.head.shade(-0.1), lw);
            break;
        case Crest::Ears:
            for (int s = -1; s <= 1; s += 2) {
                cairo_move_to(cr, cx + s * r * 0.45, hy - r * 0.6);
                cairo_line_to(cr, cx + s * r * 0.95, hy - r * 1.15);
                cairo_line_to(cr, cx + s * r * 0.9, hy - r * 0.35);
                cairo_close_path(cr);
                inked(cr, k.head.shade(-0.2), lw);
            }
            break;
        case Crest::Crown:
            // Crown covers two looks: the crane has a plain patch in its accent colour, and the
            // other crowned kinds, 11 and 19, wear a gold star with a coloured stone.
            if (kindIndex == 18) {
                Paint::ellipse(cr, cx, hy + r * 0.1, r * 0.45, r * 0.5);
                Paint::colour(cr, k.accent);
                cairo_fill(cr);
            } else {
                Paint::star(cr, cx, hy + r * 0.15, r * 0.75, r * 0.4, 5);
                Paint::stroke(cr, lw * 0.8, hx(0x8a4a00));
                Paint::fillVertical(cr, hy - r * 0.6, hy + r, hx(0xfff6a0), hx(0xffa800));
                cairo_new_path(cr);
                cairo_arc(cr, cx, hy + r * 0.15, r * 0.18, 0, 2 * M_PI);
                Paint::colour(cr, kindIndex == 19 ? hx(0xff3a7a) : hx(0xff5a1a));
                cairo_fill(cr);
            }
            break;
        case Crest::Plume:
            cairo_move_to(cr, cx, hy);
            cairo_curve_to(cr, cx + r * 0.5, hy + r * 1.5, cx + r * 0.3, hy + r * 2.6, cx + r * 0.9, hy + r * 3.2);
            // Two strokes of the same path make an outlined line: the narrow one leaves half of lw
            // dark on each side.
            Paint::stroke(cr, lw * 2.2, kOutline);
            Paint::stroke(cr, lw * 1.2, k.accent.shade(0.2));
            cairo_new_path(cr);
            Paint::ellipse(cr, cx, hy + r * 0.1, r * 0.3, r * 0.7);
            Paint::colour(cr, k.accent);
            cairo_fill(cr);
            break;
        case Crest::Cap:
            Paint::ellipse(cr, cx, hy + r * 0.2, r * 0.7, r * 0.55);
            Paint::colour(cr, k.accent.withAlpha(0.35));
            cairo_fill(cr);
            break;
        case Crest::None: break;
    }
}

}  // namespace

// Gives the size the kind was designed for. The index is not checked here or in bird(), so it must
// be from 0 to 19. A caller wanting another size can scale the context, as the icon painter does,
// which scales outlines and margins too.
void BirdPainter::size(int kind, int& w, int& h) {
    w = kKinds[kind].w;
    h = kKinds[kind].h;
}

// Paints one animation frame from back to front: light, tail, wings, neck, body, beak, head,
// crest, eyes and sparkles. The order does real work, because later parts hide the open ends of
// earlier ones. The frame is assumed to start at the origin, and the context's state is restored
// at the end.
void BirdPainter::bird(cairo_t* cr, double w, double h, int kind, Anim anim, int frame, int frames) {
    const Kind& k = kKinds[kind];
    Pose pose = poseFor(anim, frame, frames);
    double cx = w / 2;
    double lw = lineWidth(h);
    double hy = k.headY * h, hr = k.headR * h;
    double bt = k.bodyTop * h, bb = k.bodyBottom * h;
    double bw = k.bodyW * w;
    // Flapping stretches the body's half length by up to 2% either way: the sparrow's 11.52
    // becomes 11.75 in frame 0. The centre stays put.
    double bodyCy = (bt + bb) / 2, bodyRy = (bb - bt) / 2 * (1 + pose.bob);
    double shoulderY = bt + (bb - bt) * 0.22;

    cairo_save(cr);
    if (k.golden || k.rainbow) {
        // A soft oval of light filling the frame, faded out a few pixels inside its edge.
        cairo_save(cr);
        // The glow is a unit circle stretched to the frame. At 256 by 214 its half axes are 124
        // and 103, four pixels short of the edges.
        cairo_translate(cr, cx, h / 2);
        cairo_scale(cr, w / 2 - 4, h / 2 - 4);
        Paint::glow(cr, 0, 0, 1, (k.rainbow ? hx(0xfff0ff) : hx(0xfff3a0)).withAlpha(0.55));
        cairo_restore(cr);
    }
    drawTail(cr, k, w, h, cx, bb - bodyRy * 0.35, pose, lw, kind);
    // Wings: the right one drawn, the left one mirrored.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // Maps x to w - x, so the same call paints the left wing as an exact mirror image. The
        // restore after it keeps the flip from reaching the body.
        if (side == 1) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        drawWing(cr, k, w, h, cx, shoulderY, pose, lw, kind, wingScale(kind));
        cairo_restore(cr);
    }
    // Neck for the long-necked kinds.
    if (k.neckW > 0) {
        // The neck comes after the wings and before body and head, which cover its two ends. Kinds
        // whose neckW is 0 skip this, since their head already touches the body.
        double nw = k.neckW * w;
        cairo_move_to(cr, cx - nw, bt + bodyRy * 0.3);
        cairo_curve_to(cr, cx - nw * 1.1, hy + hr, cx - nw * 0.8, hy + hr * 0.3, cx - nw * 0.8, hy);
        cairo_line_to(cr, cx + nw * 0.8, hy);
        cairo_curve_to(cr, cx + nw * 0.8, hy + hr * 0.3, cx + nw * 1.1, hy + hr, cx + nw, bt + bodyRy * 0.3);
        cairo_close_path(cr);
        Rgba neck = kind == 18 ? hx(0x1a1a1a) : k.body;
        inked(cr, neck, lw);
        if (kind == 18) {
            // The white band crosses the base of the crane's black neck. The body is painted next
            // and hides its lower part.
            cairo_rectangle(cr, cx - nw, bt - bodyRy * 0.1, nw * 2, bodyRy * 0.35);
            Paint::colour(cr, hx(0xffffff));
            cairo_fill(cr);
        }
    }
    // Body.
    Paint::ellipse(cr, cx, bodyCy, bw, bodyRy);
    Paint::stroke(cr, lw, kOutline);
    if (k.rainbow) {
        // Seven stops run along the body from hue 0.45 to 0.95. Staying below 1 avoids the jump
        // where rainbowHue() wraps.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, bt, 0, bb);
        for (int i = 0; i <= 6; ++i) {
            Rgba c = rainbowHue(0.45 + i / 12.0);
            cairo_pattern_add_color_stop_rgb(p, i / 6.0, c.r, c.g, c.b);
        }
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so ours can be released straight
        // away.
        cairo_pattern_destroy(p);
    } else {
        Paint::fillRadial(cr, cx - bw * 0.3, bodyCy - bodyRy * 0.4, bodyRy * 1.6, k.body.shade(0.3),
                          k.body.shade(-0.18));
    }
    cairo_new_path(cr);
    // Belly glimpsed at the flanks, back pattern on top.
    cairo_save(cr);
    // The body's ellipse is built again as a clip. The flank ellipses are centred just outside it
    // and reach from 0.7 to 1.4 half widths, so a sliver at each side is all that shows.
    Paint::ellipse(cr, cx, bodyCy, bw, bodyRy);
    cairo_clip(cr);
    for (int s = -1; s <= 1; s += 2) {
        Paint::ellipse(cr, cx + s * bw * 1.05, bodyCy + bodyRy * 0.1, bw * 0.35, bodyRy * 0.8);
        Paint::colour(cr, k.belly.withAlpha(0.9));
        cairo_fill(cr);
    }
    if (k.spots) {
        // The seed depends on the kind alone, so the spots keep their places from frame to frame.
        // Adding a random draw inside the loop would move those that follow.
        Rng rng(static_cast<uint64_t>(kind) * 977 + 5);
        for (int i = 0; i < 9; ++i) {
            double x = cx + rng.range(-0.6, 0.6) * bw, y = bodyCy + rng.range(-0.7, 0.7) * bodyRy;
            Paint::ellipse(cr, x, y, bw * 0.1, bw * 0.08);
            Paint::colour(cr, kind == 11 ? hx(0xb05a00, 0.7) : kind == 14 ? hx(0x9ff4ff, 0.9) : hx(0xfff0d0, 0.85));
            cairo_fill(cr);
        }
    }
    if (kind == 0) {
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx + i * bw * 0.35, bodyCy - bodyRy * 0.5);
            cairo_line_to(cr, cx + i * bw * 0.4, bodyCy + bodyRy * 0.4);
        }
        Paint::stroke(cr, lw * 0.9, hx(0x5e3a1c, 0.7));
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    Paint::ellipse(cr, cx - bw * 0.3, bodyCy - bodyRy * 0.35, bw * 0.3, bodyRy * 0.3);
    Paint::colour(cr, Rgba{1, 1, 1, 0.3});
    cairo_fill(cr);
    if (kind == 11) {
        // Orange cape over the shoulders.
        Paint::ellipse(cr, cx, bt + bodyRy * 0.25, bw * 1.05, bodyRy * 0.35);
        Paint::colour(cr, hx(0xff7a1a));
        cairo_fill_preserve(cr);
        Paint::stroke(cr, lw * 0.8, kOutline);
        cairo_new_path(cr);
        // Five dark marks across the cape, spaced by 0.35 of the body's half width.
        for (int i = -2; i <= 2; ++i) {
            Paint::ellipse(cr, cx + i * bw * 0.35, bt + bodyRy * 0.32, bw * 0.1, bodyRy * 0.08);
            Paint::colour(cr, hx(0x4a1a00));
            cairo_fill(cr);
        }
    }

    // Head.
    drawBeak(cr, k, h, cx, hy - hr, hr, lw);
    // The plume goes under the head, so that it seems to grow from behind it; the other crests are
    // painted on top, further down.
    if (k.crest == Crest::Plume) drawCrest(cr, k, cx, hy, hr, lw, kind);
    cairo_arc(cr, cx, hy, hr, 0, 2 * M_PI);
    Paint::stroke(cr, lw, kOutline);
    Paint::fillRadial(cr, cx - hr * 0.35, hy - hr * 0.4, hr * 1.6, k.head.shade(0.35), k.head.shade(-0.12));
    cairo_new_path(cr);
    if (kind == 3) {
        // Cardinal's black mask around the beak.
        Paint::ellipse(cr, cx, hy - hr * 0.65, hr * 0.6, hr * 0.3);
        Paint::colour(cr, hx(0x1a1a1a));
        cairo_fill(cr);
    }
    if (kind == 6) {
        Paint::ellipse(cr, cx, hy + hr * 0.95, hr * 0.85, hr * 0.18);
        Paint::colour(cr, hx(0xffffff));
        cairo_fill(cr);
    }
    if (kind == 5) {
        // With y pointing down, this arc from 0.2 to pi - 0.2 curves round the back of the head,
        // and makes the pigeon's green collar.
        cairo_arc(cr, cx, hy + hr * 0.5, hr * 0.8, 0.2, M_PI - 0.2);
        Paint::stroke(cr, lw * 1.6, hx(0x3fc08a, 0.8));
        cairo_new_path(cr);
    }
    if (kind == 16) {
        Paint::ellipse(cr, cx, hy - hr * 0.1, hr * 0.85, hr * 0.7);
        Paint::colour(cr, k.belly);
        cairo_fill(cr);
    }
    if (k.crest != Crest::Plume) drawCrest(cr, k, cx, hy, hr, lw, kind);
    drawEyes(cr, cx, hy, hr, lw, kind == 16, k.accent);
    if (kind == 17) {
        // Night raven's glowing eyes.
        for (int s = -1; s <= 1; s += 2)
            Paint::glow(cr, cx + s * hr * 0.6, hy - hr * 0.12, hr * 0.55, hx(0x7ff8ff, 0.6));
    }
    // Rosy cheeks make everyone friendlier.
    for (int s = -1; s <= 1; s += 2) {
        Paint::ellipse(cr, cx + s * hr * 0.7, hy + hr * 0.35, hr * 0.2, hr * 0.12);
        Paint::colour(cr, Rgba::hex(0xff6a6a, 0.35));
        cairo_fill(cr);
    }
    if (k.golden || k.rainbow) {
        // Sparkles that move from frame to frame.
        Rng rng(static_cast<uint64_t>(kind) * 131 + frame * 7 + (anim == Glide ? 50 : 0));
        for (int i = 0; i < (k.rainbow ? 7 : 5); ++i) {
            double x = rng.range(0.1, 0.9) * w, y = rng.range(0.1, 0.9) * h, s = rng.range(3, 7) * h / 150;
            // Whole sparkles only: none may reach the frame's edge.
            x = std::clamp(x, 2 * s + kClearMargin + 2, w - 2 * s - kClearMargin - 2);
            // 2 * s is the star's outer radius. std::clamp needs its lower bound not to exceed the
            // upper, so the frame must be larger than a whole sparkle plus both margins.
            y = std::clamp(y, 2 * s + kClearMargin + 2, h - 2 * s - kClearMargin - 2);
            Paint::star(cr, x, y, s * 2, s * 0.5, 4);
            Paint::colour(cr, Rgba::hex(0xffffff, 0.95));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void BirdPainter::perched(cairo_t* cr, double w, double h, int variant) {
    // Side view, sitting at the bottom edge; variant 0 blue facing left, 1 orange facing right.
    cairo_save(cr);
    // All shapes below are laid out for a bird facing left, and this flip turns variant 1 round.
    // The colours test for variant 0 instead, so any other value would be orange but unflipped.
    if (variant == 1) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    Rgba body = variant == 0 ? hx(0x3fa0f0) : hx(0xff9a2a);
    Rgba belly = variant == 0 ? hx(0xdff4ff) : hx(0xfff0c0);
    Rgba wing = body.shade(-0.2);
    double lw = 3;
    // The size follows the height alone. At h = 100, r is 36 and the beak tip lies 1.4 * 36 = 50
    // pixels left of cx, so the frame must be about 97 wide or more.
    double cx = w * 0.52, cy = h * 0.56, r = h * 0.36;
    // Tail.
    cairo_move_to(cr, cx + r * 0.6, cy + r * 0.2);
    // The tail's far corners are tied to the right edge, so a wider frame gets a longer tail while
    // the body keeps its size.
    cairo_line_to(cr, w - 4, cy - r * 0.35);
    cairo_line_to(cr, w - 8, cy + r * 0.3);
    cairo_close_path(cr);
    inked(cr, wing, lw);
    // Feet.
    for (int s = -1; s <= 1; s += 2) {
        // The legs start inside the body, which is painted next and hides their upper ends. They
        // stop three pixels above the bottom, leaving room for the line's width.
        cairo_move_to(cr, cx + s * r * 0.3, cy + r * 0.8);
        cairo_line_to(cr, cx + s * r * 0.3, h - 3);
        Paint::stroke(cr, 4, hx(0xe08a1a));
        cairo_new_path(cr);
    }
    Paint::ellipse(cr, cx, cy, r * 1.05, r * 0.95);
    Paint::stroke(cr, lw, kOutline);
    Paint::fillRadial(cr, cx - r * 0.4, cy - r * 0.5, r * 1.8, body.shade(0.35), body.shade(-0.15));
    cairo_new_path(cr);
    Paint::ellipse(cr, cx - r * 0.25, cy + r * 0.3, r * 0.6, r * 0.5);
    Paint::colour(cr, belly);
    cairo_fill(cr);
    // Wing on the side.
    cairo_move_to(cr, cx - r * 0.1, cy - r * 0.1);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.35, cx + r * 0.9, cy - r * 0.1, cx + r * 0.95, cy + r * 0.45);
    cairo_curve_to(cr, cx + r * 0.5, cy + r * 0.55, cx, cy + r * 0.35, cx - r * 0.1, cy - r * 0.1);
    cairo_close_path(cr);
    inked(cr, wing, lw * 0.8);
    // Beak pointing left.
    cairo_move_to(cr, cx - r * 0.85, cy - r * 0.35);
    cairo_line_to(cr, cx - r * 1.4, cy - r * 0.18);
    cairo_line_to(cr, cx - r * 0.85, cy);
    cairo_close_path(cr);
    inked(cr, hx(0xffc12a), lw * 0.8);
    // Eye.
    cairo_arc(cr, cx - r * 0.45, cy - r * 0.4, r * 0.22, 0, 2 * M_PI);
    Paint::stroke(cr, 2, kOutline);
    Paint::colour(cr, hx(0xffffff));
    cairo_fill(cr);
    // The pupil is moved towards the beak, so the bird looks where it faces. A side view shows a
    // single eye.
    cairo_arc(cr, cx - r * 0.52, cy - r * 0.4, r * 0.12, 0, 2 * M_PI);
    Paint::colour(cr, hx(0x14100c));
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.56, cy - r * 0.46, r * 0.05, 0, 2 * M_PI);
    Paint::colour(cr, hx(0xffffff));
    cairo_fill(cr);
    Paint::ellipse(cr, cx - r * 0.5, cy - r * 0.02, r * 0.15, r * 0.09);
    Paint::colour(cr, Rgba::hex(0xff6a6a, 0.5));
    cairo_fill(cr);
    // Tuft.
    cairo_move_to(cr, cx - r * 0.1, cy - r * 0.9);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 1.3, cx + r * 0.3, cy - r * 1.3, cx + r * 0.2, cy - r * 1.05);
    // The tuft is an open curve that is stroked and not filled, so the path has to be dropped by
    // hand.
    Paint::stroke(cr, 3.5, kOutline);
    cairo_new_path(cr);
    cairo_restore(cr);
}
