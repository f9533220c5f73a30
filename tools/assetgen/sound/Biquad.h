#pragma once

namespace sound {

// Second-order filter (the common audio-cookbook forms). Coefficients can be changed while
// running, so sweeps keep their state and do not click.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass, Peak };

    Biquad() = default;
    Biquad(Kind kind, double sampleRate, double freq, double q, double gainDb = 0.0);

    void set(Kind kind, double sampleRate, double freq, double q, double gainDb = 0.0);
    float process(float x);
    void reset();

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace sound
