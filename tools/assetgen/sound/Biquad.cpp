/*
 * Second-order recursive filter run one sample at a time. set turns a kind, frequency and q into
 * five coefficients, and process applies them to the input and the last two inputs and outputs.
 * Those four values are the filter's memory, so each channel needs its own instance, and reset
 * clears them between unrelated signals.
 */
#include "tools/assetgen/sound/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

Biquad::Biquad(Kind kind, double sampleRate, double freq, double q, double gainDb) {
    set(kind, sampleRate, freq, q, gainDb);
}

void Biquad::set(Kind kind, double sampleRate, double freq, double q, double gainDb) {
    // Stays below half the sample rate: 30000 Hz at 44100 becomes 19845.
    freq = std::clamp(freq, 10.0, sampleRate * 0.45);
    q = std::max(q, 0.05);
    const double w0 = 2.0 * std::numbers::pi * freq / sampleRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double nb0 = 1, nb1 = 0, nb2 = 0, na0 = 1, na1 = 0, na2 = 0;
    // clang-format off
    switch (kind) {
    case Kind::Lowpass:
        nb0 = (1 - cw) / 2; nb1 = 1 - cw; nb2 = (1 - cw) / 2;
        na0 = 1 + alpha; na1 = -2 * cw; na2 = 1 - alpha;
        break;
    case Kind::Highpass:
        nb0 = (1 + cw) / 2; nb1 = -(1 + cw); nb2 = (1 + cw) / 2;
        na0 = 1 + alpha; na1 = -2 * cw; na2 = 1 - alpha;
        break;
    case Kind::Bandpass:  // unity gain at the centre
        nb0 = alpha; nb1 = 0; nb2 = -alpha;
        na0 = 1 + alpha; na1 = -2 * cw; na2 = 1 - alpha;
        break;
    case Kind::Peak: {
        // Used on both sides of the fraction, so the centre gain is a squared: 12 dB gives about 2
        // * 2 = 4.
        const double a = std::pow(10.0, gainDb / 40.0);
        nb0 = 1 + alpha * a; nb1 = -2 * cw; nb2 = 1 - alpha * a;
        na0 = 1 + alpha / a; na1 = -2 * cw; na2 = 1 - alpha / a;
        break;
    }
    }
    // clang-format on
    b0 = nb0 / na0;
    // Dividing by na0 lets process leave out that coefficient.
    b1 = nb1 / na0;
    b2 = nb2 / na0;
    a1 = na1 / na0;
    a2 = na2 / na0;
}

float Biquad::process(float x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first, or x1 would be lost.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
}

void Biquad::reset() { x1 = x2 = y1 = y2 = 0; }

}  // namespace sound
