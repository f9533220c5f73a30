/*
 * Renders single voices sample by sample into mono vectors whose length comes from the envelope. A
 * tone passes through pitch, oscillator or frequency modulation, detuned copy, low-pass filter and
 * envelope, in that order; a noise burst starts from seeded random samples instead. Both renderers
 * use the same sweep and envelope helpers, and create their phases, filter and random generator
 * afresh in each call.
 */
#include "tools/assetgen/sound/Synth.h"

#include "tools/assetgen/sound/Biquad.h"
#include "tools/assetgen/sound/Rng.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kFilterStep = 16;  // samples between coefficient updates of a sweeping filter

// Removes the step discontinuity of naive saw and square waves (polynomial band-limited step).
double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    // t is the phase in cycles and dt its step per sample. Only samples within one step of the
    // wrap are corrected: at phase 0 a raw saw of -1 gets 1 added and lands on 0, the middle of
    // its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Wave wave, double phase, double dt, double pulseWidth) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, dt);
        case Wave::Square: {
            double v = phase < pulseWidth ? 1.0 : -1.0;
            v += polyBlep(phase, dt);
            // Shifts the phase so that the falling edge sits at the wrap: with a pulse width of
            // 0.25, phase 0.25 becomes 0.
            v -= polyBlep(std::fmod(phase + 1.0 - pulseWidth, 1.0), dt);
            return v;
        }
    }
    return 0.0;
}

// Moves by equal ratios in equal times: 400 to 100 passes 200 halfway. Past the span it holds the
// target.
double sweep(double from, double to, double t, double span) {
    if (to <= 0.0 || span <= 0.0) return from;
    const double k = std::clamp(t / span, 0.0, 1.0);
    return from * std::pow(to / from, k);
}

}  // namespace

double Envelope::at(double t) const {
    if (t < 0.0) return 0.0;
    // Level while held, also read at the gate's end so that the release starts from where the note
    // had got to: a gate of 0.002 s within a 0.005 s attack releases from 0.4.
    auto held = [this](double u) {
        if (attack > 0.0 && u < attack) return u / attack;
        if (decay <= 0.0) return 1.0;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < gate) return held(t);
    if (release <= 0.0) return 0.0;
    const double r = (t - gate) / release;
    if (r >= 1.0) return 0.0;
    // Exponential fall to about -40 dB, shaped by a ramp so it lands exactly on zero.
    return held(gate) * std::exp(-4.6 * r) * (1.0 - r);
}

std::vector<float> Synth::tone(const ToneSpec& s, int sampleRate) {
    const size_t n = static_cast<size_t>(std::ceil(s.env.length() * sampleRate));
    std::vector<float> out(n);
    const double glide = s.glideTime > 0.0 ? s.glideTime : s.env.gate;
    double phase = s.phase, phase2 = s.phase, modPhase = 0.0;
    Biquad filter;
    const bool filtered = s.lowpass > 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double f = sweep(s.freq, s.freqEnd, t, glide);
        // Depth grows from 0 over 0.15 s and the sine starts at 0, so the pitch does not jump when
        // the vibrato sets in.
        if (s.vibratoRate > 0.0 && t > s.vibratoDelay) {
            const double depth = s.vibratoSemitones * std::min(1.0, (t - s.vibratoDelay) / 0.15);
            f *= std::pow(2.0, depth * std::sin(kTwoPi * s.vibratoRate * (t - s.vibratoDelay)) / 12.0);
        }
        const double dt = f / sampleRate;
        double v;
        if (s.fmRatio > 0.0) {
            double index = s.fmIndex;
            if (s.fmDecay > 0.0) index = s.fmIndexEnd + (s.fmIndex - s.fmIndexEnd) * std::exp(-t / s.fmDecay);
            v = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
            modPhase += dt * s.fmRatio;
            modPhase -= std::floor(modPhase);
        } else {
            v = oscillator(s.wave, phase, dt, s.pulseWidth);
        }
        if (s.detuneCents != 0.0) {
            const double dt2 = dt * std::pow(2.0, s.detuneCents / 1200.0);
            v = 0.5 * (v + oscillator(s.wave, phase2, dt2, s.pulseWidth));
            phase2 += dt2;
            phase2 -= std::floor(phase2);
        }
        // Adding up steps, rather than multiplying time by frequency, keeps the wave continuous
        // while the pitch moves. The wrap keeps the phase in the 0 to 1 range that oscillator
        // expects.
        phase += dt;
        phase -= std::floor(phase);
        if (filtered) {
            // Sample 0 meets this test, so the coefficients are set before the first sample is
            // filtered.
            if (i % kFilterStep == 0) {
                double cut = s.lowpass;
                if (s.lowpassEnd > 0.0) {
                    cut = s.lowpassDecay > 0.0
                              ? s.lowpassEnd + (s.lowpass - s.lowpassEnd) * std::exp(-t / s.lowpassDecay)
                              : sweep(s.lowpass, s.lowpassEnd, t, s.env.gate);
                }
                filter.set(Biquad::Kind::Lowpass, sampleRate, cut, s.resonance);
            }
            v = filter.process(static_cast<float>(v));
        }
        out[i] = static_cast<float>(v * s.env.at(t) * s.gain);
    }
    return out;
}

std::vector<float> Synth::noise(const NoiseSpec& s, int sampleRate) {
    const size_t n = static_cast<size_t>(std::ceil(s.env.length() * sampleRate));
    std::vector<float> out(n);
    Rng rng(s.seed);
    Biquad filter;
    Biquad::Kind kind = Biquad::Kind::Lowpass;
    if (s.filter == NoiseSpec::Filter::Highpass) kind = Biquad::Kind::Highpass;
    if (s.filter == NoiseSpec::Filter::Bandpass) kind = Biquad::Kind::Bandpass;
    const double crackleChance = s.crackleRate / sampleRate;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double v;
        if (s.crackleRate > 0.0) {
            // At 44100 Hz a rate of 441 gives a 1 in 100 chance per sample. A hit draws a second
            // number for its height, so the order of draws is part of what a seed sounds like.
            v = rng.uniform() < crackleChance ? rng.bipolar() * 4.0 : 0.0;
        } else {
            v = rng.bipolar();
        }
        if (s.filter != NoiseSpec::Filter::None) {
            if (i % kFilterStep == 0) filter.set(kind, sampleRate, sweep(s.cutoff, s.cutoffEnd, t, s.env.gate), s.q);
            v = filter.process(static_cast<float>(v));
        }
        out[i] = static_cast<float>(v * s.env.at(t) * s.gain);
    }
    return out;
}

// Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880.
double Synth::noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

}  // namespace sound
