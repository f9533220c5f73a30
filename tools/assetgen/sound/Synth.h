#pragma once

#include <cstdint>
#include <vector>

namespace sound {

enum class Wave { Sine, Triangle, Square, Saw };

// Amplitude envelope: linear attack, exponential decay towards the sustain level while the
// gate is held, then a release that ends exactly at zero.
struct Envelope {
    double attack = 0.005;
    double decay = 0.2;  // time constant of the fall towards sustain; 0 holds full level
    double sustain = 0.0;
    double gate = 0.2;  // seconds the note is held
    double release = 0.05;

    [[nodiscard]] double length() const { return gate + release; }
    [[nodiscard]] double at(double t) const;
};

// One pitched voice: oscillator (optionally frequency modulated and doubled with a detuned
// copy), pitch glide, vibrato and a resonant low-pass that can sweep.
struct ToneSpec {
    double freq = 440.0;
    double freqEnd = 0.0;    // 0 keeps freq; otherwise an exponential glide
    double glideTime = 0.0;  // 0 glides over the whole gate
    Wave wave = Wave::Sine;
    double pulseWidth = 0.5;
    double fmRatio = 0.0;  // modulator frequency / carrier frequency; 0 disables FM
    double fmIndex = 0.0;
    double fmIndexEnd = 0.0;
    double fmDecay = 0.0;      // time constant of the fall from fmIndex to fmIndexEnd; 0 holds
    double detuneCents = 0.0;  // a second oscillator this far above, mixed half and half
    double vibratoRate = 0.0;
    double vibratoSemitones = 0.0;
    double vibratoDelay = 0.0;
    double lowpass = 0.0;  // 0 disables the filter
    double lowpassEnd = 0.0;
    double lowpassDecay = 0.0;  // time constant of the sweep; 0 sweeps linearly over the gate
    double resonance = 0.707;
    double gain = 1.0;
    double phase = 0.0;
    Envelope env;
};

// Filtered white noise with an envelope; the filter can sweep and sparse crackles can be added.
struct NoiseSpec {
    enum class Filter { None, Lowpass, Highpass, Bandpass };
    Filter filter = Filter::None;
    double cutoff = 1000.0;
    double cutoffEnd = 0.0;  // 0 keeps cutoff; otherwise an exponential sweep over the gate
    double q = 0.707;
    double crackleRate = 0.0;  // impulses per second in place of continuous noise when > 0
    double gain = 1.0;
    uint64_t seed = 1;
    Envelope env;
};

// Renders single voices as mono sample vectors, ready for AudioBuffer::mix.
class Synth {
public:
    static std::vector<float> tone(const ToneSpec& voice, int sampleRate);
    static std::vector<float> noise(const NoiseSpec& burst, int sampleRate);
    static double noteFrequency(int midiNote);
};

}  // namespace sound
