/*
 * Builds each drum hit from short synthesized layers: a pitched tone, filtered noise or both,
 * rendered separately and added sample by sample. Every envelope has a sustain of zero, so hits
 * die away even while the gate is open. Nothing is kept between calls; equal arguments give equal
 * samples.
 */
#include "tools/assetgen/sound/Percussion.h"

#include "tools/assetgen/sound/Synth.h"

#include <algorithm>

namespace sound {
namespace {

// The shorter layer counts as silence past its end, so the result has the longer one's length.
// There is no clipping, so peaks may exceed 1.
std::vector<float> sum(std::vector<float> a, const std::vector<float>& b) {
    if (b.size() > a.size()) a.resize(b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

}  // namespace

// The pitch falls from 150 to 44 Hz in 0.09 s and then stays there for the rest of the 0.30 s
// gate. Both gains scale with punch, which keeps the balance of body and click; the fixed seed
// makes the click identical each time.
std::vector<float> Percussion::kick(int sampleRate, double punch) {
    ToneSpec body;
    body.freq = 150.0;
    body.freqEnd = 44.0;
    body.glideTime = 0.09;
    body.env = {0.001, 0.16, 0.0, 0.30, 0.05};
    body.gain = 0.95 * punch;
    NoiseSpec click;
    click.filter = NoiseSpec::Filter::Lowpass;
    click.cutoff = 3500.0;
    click.env = {0.0005, 0.004, 0.0, 0.012, 0.004};
    click.gain = 0.35 * punch;
    click.seed = 11;
    return sum(Synth::tone(body, sampleRate), Synth::noise(click, sampleRate));
}

std::vector<float> Percussion::snare(int sampleRate, uint64_t seed) {
    ToneSpec body;
    body.freq = 210.0;
    body.freqEnd = 170.0;
    body.wave = Wave::Triangle;
    body.env = {0.001, 0.05, 0.0, 0.12, 0.04};
    body.gain = 0.45;
    NoiseSpec rattle;
    rattle.filter = NoiseSpec::Filter::Bandpass;
    rattle.cutoff = 3800.0;
    rattle.q = 0.6;
    rattle.env = {0.001, 0.07, 0.0, 0.18, 0.06};
    rattle.gain = 1.1;
    rattle.seed = seed;
    return sum(Synth::tone(body, sampleRate), Synth::noise(rattle, sampleRate));
}

std::vector<float> Percussion::clap(int sampleRate, uint64_t seed) {
    // Three quick bursts and a short diffuse tail, like hands that do not meet at once.
    std::vector<float> out;
    for (int i = 0; i < 4; ++i) {
        NoiseSpec burst;
        burst.filter = NoiseSpec::Filter::Bandpass;
        burst.cutoff = 1300.0;
        burst.q = 1.2;
        burst.env = i < 3 ? Envelope{0.0005, 0.006, 0.0, 0.010, 0.004} : Envelope{0.001, 0.06, 0.0, 0.16, 0.05};
        burst.gain = i < 3 ? 1.6 : 1.2;
        // Multiplying by 7 leaves room for i from 0 to 3, so claps with neighbouring seeds share
        // no burst noise.
        burst.seed = seed * 7 + i;
        std::vector<float> b = Synth::noise(burst, sampleRate);
        // Bursts start 9 ms apart; at 44100 Hz the offsets truncate to 0, 396, 793 and 1190
        // samples.
        const size_t offset = static_cast<size_t>(i * 0.009 * sampleRate);
        b.insert(b.begin(), offset, 0.0f);
        out = sum(std::move(out), b);
    }
    return out;
}

// Open and closed share one filter and differ in envelope and gain: gate plus release gives 0.33 s
// open and 0.07 s closed.
std::vector<float> Percussion::hat(int sampleRate, uint64_t seed, bool open) {
    NoiseSpec n;
    n.filter = NoiseSpec::Filter::Highpass;
    n.cutoff = 7500.0;
    n.q = 0.8;
    n.env = open ? Envelope{0.001, 0.12, 0.0, 0.25, 0.08} : Envelope{0.0005, 0.018, 0.0, 0.05, 0.02};
    n.gain = open ? 0.55 : 0.6;
    n.seed = seed;
    return Synth::noise(n, sampleRate);
}

std::vector<float> Percussion::shaker(int sampleRate, uint64_t seed) {
    NoiseSpec n;
    n.filter = NoiseSpec::Filter::Bandpass;
    n.cutoff = 6500.0;
    n.q = 1.0;
    // The 12 ms attack swells in, where the other voices strike within 1 ms.
    n.env = {0.012, 0.03, 0.0, 0.06, 0.03};
    n.gain = 0.9;
    n.seed = seed;
    return Synth::noise(n, sampleRate);
}

}  // namespace sound
