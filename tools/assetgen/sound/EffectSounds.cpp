#include "tools/assetgen/sound/EffectSounds.h"

#include "tools/assetgen/sound/AudioBuffer.h"
#include "tools/assetgen/sound/Reverb.h"
#include "tools/assetgen/sound/Rng.h"
#include "tools/assetgen/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

using Filter = NoiseSpec::Filter;

AudioBuffer blank(int rate, double seconds) { return AudioBuffer(1, rate, static_cast<size_t>(seconds * rate)); }

// Trims the silent tail, ramps both ends and sets the level: the loudest 100 ms reach
// loudnessDb (dBFS RMS), unless that would lift the peak above -1 dBFS, so neither the WAV nor
// the decoded MP3 clips. Frequent sounds get lower targets than rare, celebratory ones.
AudioBuffer finish(AudioBuffer b, double loudnessDb) {
    b.trimSilence(0.0004f, 0.01);
    b.fadeEdges(0.0015, 0.006);
    const double loud = b.loudestWindowRms(0.1);
    const float peak = b.peak();
    if (loud <= 0.0 || peak <= 0.0f) return b;
    double gain = std::pow(10.0, loudnessDb / 20.0) / loud;
    gain = std::min(gain, 0.89 / peak);
    b.scale(static_cast<float>(gain));
    return b;
}

void addRoom(AudioBuffer& b, double room, double damping, float wet) {
    const AudioBuffer w = Reverb(room, damping).process(b);
    auto& s = b.samples();
    const auto& ws = w.samples();
    for (size_t f = 0; f < b.frames(); ++f) s[f] += wet * 0.5f * (ws[f * 2] + ws[f * 2 + 1]);
}

ToneSpec sine(double freq, Envelope env, double gain) {
    ToneSpec t;
    t.freq = freq;
    t.env = env;
    t.gain = gain;
    return t;
}

// A struck metal bar: inharmonic FM partials that fade faster than the fundamental. High notes
// get a smaller index so their sidebands stay well below the top of the hearing range.
ToneSpec bell(double freq, double decay, double gain) {
    ToneSpec t;
    t.freq = freq;
    t.fmRatio = 3.5;
    t.fmIndex = 2.2 * std::min(1.0, 1200.0 / freq);
    t.fmIndexEnd = 0.2;
    t.fmDecay = decay * 0.4;
    t.env = {0.001, decay, 0.0, decay * 3.0, 0.05};
    t.gain = gain;
    return t;
}

// A bright brass-like note: FM with ratio 1 whose index opens with the attack.
ToneSpec brass(double freq, double gate, double gain) {
    ToneSpec t;
    t.freq = freq;
    t.fmRatio = 1.0;
    t.fmIndex = 3.2;
    t.fmIndexEnd = 1.3;
    t.fmDecay = 0.12;
    t.vibratoRate = 5.5;
    t.vibratoSemitones = 0.12;
    t.vibratoDelay = 0.25;
    t.env = {0.012, 0.5, 0.7, gate, 0.25};
    t.gain = gain;
    return t;
}

NoiseSpec noise(Filter filter, double cutoff, double cutoffEnd, double q, Envelope env, double gain, uint64_t seed) {
    NoiseSpec n;
    n.filter = filter;
    n.cutoff = cutoff;
    n.cutoffEnd = cutoffEnd;
    n.q = q;
    n.env = env;
    n.gain = gain;
    n.seed = seed;
    return n;
}

double note(int midi) { return Synth::noteFrequency(midi); }

}  // namespace

const std::vector<EffectSounds::Effect>& EffectSounds::all() {
    static const std::vector<Effect> effects = {
        {"sound/effect_button_in.mp3", &EffectSounds::buttonIn},
        {"sound/effect_button_out.wav", &EffectSounds::buttonOut},
        {"sound/effect_fire.mp3", &EffectSounds::fire},
        {"sound/effect_powerup.wav", &EffectSounds::powerUp},
        {"sound/effect_no_bullet.wav", &EffectSounds::noBullet},
        {"sound/effect_hit.mp3", &EffectSounds::netHit},
        {"sound/effect_laser.wav", &EffectSounds::laser},
        {"sound/effect_catch.mp3", &EffectSounds::catchCoin},
        {"sound/effect_gettingcoin.mp3", &EffectSounds::coinArrives},
        {"sound/effect_egg.wav", &EffectSounds::eggArrives},
        {"sound/effect_iceball.mp3", &EffectSounds::iceBall},
        {"sound/effect_fireball.wav", &EffectSounds::fireBall},
        {"sound/effect_levelup.mp3", &EffectSounds::levelUp},
        {"sound/effect_achievement.wav", &EffectSounds::achievement},
        {"sound/effect_camera.mp3", &EffectSounds::camera},
    };
    return effects;
}

// A short rising wooden "bloop": opening or confirming.
AudioBuffer EffectSounds::buttonIn(int rate) {
    AudioBuffer b = blank(rate, 0.2);
    ToneSpec body = sine(520.0, {0.002, 0.045, 0.0, 0.07, 0.05}, 0.8);
    body.freqEnd = 1040.0;
    body.glideTime = 0.05;
    body.fmRatio = 2.0;
    body.fmIndex = 1.4;
    body.fmDecay = 0.02;
    b.mix(Synth::tone(body, rate), 0.0);
    ToneSpec sparkle = sine(2080.0, {0.002, 0.03, 0.0, 0.04, 0.03}, 0.15);
    b.mix(Synth::tone(sparkle, rate), 0.03);
    b.mix(Synth::noise(noise(Filter::Highpass, 3000, 0, 0.7, {0.0005, 0.002, 0.0, 0.004, 0.002}, 0.25, 3), rate), 0.0);
    return finish(std::move(b), -13);
}

// The mirror of the opening sound: a soft falling "bloop" with a breath of air.
AudioBuffer EffectSounds::buttonOut(int rate) {
    AudioBuffer b = blank(rate, 0.25);
    ToneSpec body = sine(900.0, {0.003, 0.06, 0.0, 0.09, 0.06}, 0.75);
    body.freqEnd = 420.0;
    body.glideTime = 0.08;
    body.wave = Wave::Triangle;
    body.lowpass = 2500.0;
    b.mix(Synth::tone(body, rate), 0.0);
    b.mix(Synth::noise(noise(Filter::Lowpass, 2500, 700, 0.7, {0.01, 0.04, 0.0, 0.08, 0.05}, 0.18, 5), rate), 0.0);
    return finish(std::move(b), -13);
}

// The net gun: a round "thoomp" with a puff of air and a cartoon "pew" on top.
AudioBuffer EffectSounds::fire(int rate) {
    AudioBuffer b = blank(rate, 0.35);
    ToneSpec thump = sine(230.0, {0.001, 0.07, 0.0, 0.14, 0.06}, 0.9);
    thump.freqEnd = 60.0;
    thump.glideTime = 0.08;
    b.mix(Synth::tone(thump, rate), 0.0);
    b.mix(Synth::noise(noise(Filter::Lowpass, 5000, 500, 0.9, {0.001, 0.04, 0.0, 0.12, 0.07}, 0.75, 7), rate), 0.0);
    ToneSpec pew;
    pew.freq = 1300.0;
    pew.freqEnd = 380.0;
    pew.wave = Wave::Square;
    pew.lowpass = 2600.0;
    pew.env = {0.001, 0.04, 0.0, 0.08, 0.03};
    pew.gain = 0.16;
    b.mix(Synth::tone(pew, rate), 0.004);
    return finish(std::move(b), -14);
}

// The power weapon: a charge that climbs for about 1.5 s and bursts into a bright zap, in
// time with the cannon's charge animation.
AudioBuffer EffectSounds::powerUp(int rate) {
    AudioBuffer b = blank(rate, 3.2);
    for (int v = 0; v < 2; ++v) {
        ToneSpec charge;
        charge.freq = v == 0 ? 160.0 : 240.0;
        charge.freqEnd = v == 0 ? 1300.0 : 1950.0;
        charge.fmRatio = 1.5;
        charge.fmIndex = 1.6;
        charge.detuneCents = 9.0;
        charge.vibratoRate = 9.0;
        charge.vibratoSemitones = 0.25;
        charge.env = {0.6, 0.0, 1.0, 1.5, 0.08};
        charge.gain = v == 0 ? 0.45 : 0.22;
        b.mix(Synth::tone(charge, rate), 0.0);
    }
    b.mix(Synth::noise(noise(Filter::Bandpass, 400, 6000, 2.0, {0.8, 0.0, 1.0, 1.5, 0.05}, 0.35, 9), rate), 0.0);
    ToneSpec zap;
    zap.freq = 2200.0;
    zap.freqEnd = 260.0;
    zap.glideTime = 0.3;
    zap.wave = Wave::Saw;
    zap.lowpass = 7000.0;
    zap.lowpassEnd = 900.0;
    zap.env = {0.001, 0.18, 0.0, 0.45, 0.2};
    zap.gain = 0.5;
    b.mix(Synth::tone(zap, rate), 1.5);
    b.mix(Synth::noise(noise(Filter::Lowpass, 8000, 1200, 0.8, {0.001, 0.1, 0.0, 0.3, 0.15}, 0.55, 10), rate), 1.5);
    ToneSpec boom = sine(140.0, {0.001, 0.15, 0.0, 0.3, 0.1}, 0.7);
    boom.freqEnd = 45.0;
    b.mix(Synth::tone(boom, rate), 1.5);
    addRoom(b, 0.5, 0.5, 0.25f);
    return finish(std::move(b), -11);
}

// Refused shot: two dull, falling "bonk"s that say "no" without being harsh.
AudioBuffer EffectSounds::noBullet(int rate) {
    AudioBuffer b = blank(rate, 0.4);
    const double pitches[2] = {330.0, 247.0};
    for (int i = 0; i < 2; ++i) {
        ToneSpec bonk;
        bonk.freq = pitches[i];
        bonk.freqEnd = pitches[i] * 0.94;
        bonk.wave = Wave::Square;
        bonk.pulseWidth = 0.35;
        bonk.lowpass = 1400.0;
        bonk.lowpassEnd = 500.0;
        bonk.env = {0.002, 0.06, 0.2, 0.09, 0.05};
        bonk.gain = 0.6;
        b.mix(Synth::tone(bonk, rate), i * 0.13);
    }
    return finish(std::move(b), -14);
}

// A net springing open: a swish of air and a wobbling "boing".
AudioBuffer EffectSounds::netHit(int rate) {
    AudioBuffer b = blank(rate, 0.45);
    b.mix(Synth::noise(noise(Filter::Bandpass, 700, 3200, 1.2, {0.004, 0.05, 0.0, 0.12, 0.08}, 0.8, 13), rate), 0.0);
    ToneSpec boing = sine(260.0, {0.003, 0.09, 0.0, 0.25, 0.08}, 0.55);
    boing.freqEnd = 390.0;
    boing.glideTime = 0.12;
    boing.vibratoRate = 17.0;
    boing.vibratoSemitones = 1.0;
    boing.wave = Wave::Triangle;
    b.mix(Synth::tone(boing, rate), 0.015);
    ToneSpec thud = sine(130.0, {0.001, 0.04, 0.0, 0.06, 0.04}, 0.5);
    thud.freqEnd = 70.0;
    b.mix(Synth::tone(thud, rate), 0.0);
    return finish(std::move(b), -14);
}

// The lightning beam: a falling zap over an electric hum with crackles, fading with the beam.
AudioBuffer EffectSounds::laser(int rate) {
    AudioBuffer b = blank(rate, 2.0);
    ToneSpec zap;
    zap.freq = 1900.0;
    zap.freqEnd = 140.0;
    zap.glideTime = 0.35;
    zap.wave = Wave::Saw;
    zap.detuneCents = 14.0;
    zap.lowpass = 7000.0;
    zap.lowpassEnd = 1400.0;
    zap.lowpassDecay = 0.25;
    zap.env = {0.002, 0.25, 0.25, 0.55, 0.4};
    zap.gain = 0.5;
    b.mix(Synth::tone(zap, rate), 0.0);
    ToneSpec hum;
    hum.freq = 110.0;
    hum.fmRatio = 3.01;
    hum.fmIndex = 4.0;
    hum.fmIndexEnd = 1.5;
    hum.fmDecay = 0.5;
    hum.vibratoRate = 25.0;
    hum.vibratoSemitones = 0.4;
    hum.env = {0.01, 0.5, 0.25, 1.2, 0.4};
    hum.gain = 0.35;
    b.mix(Synth::tone(hum, rate), 0.0);
    NoiseSpec crackle = noise(Filter::Highpass, 2200, 0, 0.7, {0.002, 0.5, 0.0, 1.3, 0.3}, 0.18, 17);
    crackle.crackleRate = 320.0;
    b.mix(Synth::noise(crackle, rate), 0.0);
    b.mix(Synth::noise(noise(Filter::Lowpass, 9000, 2000, 0.7, {0.001, 0.03, 0.0, 0.06, 0.04}, 0.35, 19), rate), 0.0);
    addRoom(b, 0.45, 0.5, 0.2f);
    return finish(std::move(b), -11);
}

// A caught bird drops its coins: two quick bright bell notes.
AudioBuffer EffectSounds::catchCoin(int rate) {
    AudioBuffer b = blank(rate, 0.7);
    b.mix(Synth::tone(bell(note(88), 0.09, 0.5), rate), 0.0);    // E6
    b.mix(Synth::tone(bell(note(95), 0.12, 0.55), rate), 0.06);  // B6
    addRoom(b, 0.3, 0.4, 0.15f);
    return finish(std::move(b), -14);
}

// A coin reaches the counter: the classic two-step coin ring, kept soft because it repeats.
AudioBuffer EffectSounds::coinArrives(int rate) {
    AudioBuffer b = blank(rate, 0.5);
    ToneSpec first;
    first.freq = note(83);  // B5
    first.wave = Wave::Square;
    first.lowpass = 4500.0;
    first.env = {0.001, 0.0, 1.0, 0.055, 0.01};
    first.gain = 0.35;
    b.mix(Synth::tone(first, rate), 0.0);
    ToneSpec second = first;
    second.freq = note(88);  // E6
    second.env = {0.001, 0.12, 0.0, 0.25, 0.06};
    b.mix(Synth::tone(second, rate), 0.055);
    b.mix(Synth::tone(sine(note(100), {0.001, 0.06, 0.0, 0.15, 0.05}, 0.12), rate), 0.055);
    return finish(std::move(b), -15);
}

// A golden egg lands in its basket: a round "plop" and a warm two-note chime.
AudioBuffer EffectSounds::eggArrives(int rate) {
    AudioBuffer b = blank(rate, 0.9);
    ToneSpec plop = sine(380.0, {0.002, 0.04, 0.0, 0.07, 0.04}, 0.7);
    plop.freqEnd = 900.0;
    plop.glideTime = 0.06;
    b.mix(Synth::tone(plop, rate), 0.0);
    b.mix(Synth::tone(bell(note(79), 0.15, 0.4), rate), 0.06);  // G5
    b.mix(Synth::tone(bell(note(86), 0.2, 0.4), rate), 0.14);   // D6
    addRoom(b, 0.4, 0.4, 0.2f);
    return finish(std::move(b), -12);
}

// The ice ball: a cold thump, a falling frosty hiss and a cloud of glassy tinkles.
AudioBuffer EffectSounds::iceBall(int rate) {
    AudioBuffer b = blank(rate, 2.0);
    ToneSpec whump = sine(190.0, {0.002, 0.08, 0.0, 0.16, 0.08}, 0.55);
    whump.freqEnd = 90.0;
    b.mix(Synth::tone(whump, rate), 0.0);
    b.mix(Synth::noise(noise(Filter::Bandpass, 9000, 2200, 1.4, {0.03, 0.35, 0.0, 1.1, 0.3}, 0.45, 23), rate), 0.0);
    Rng rng(29);
    for (int i = 0; i < 26; ++i) {
        ToneSpec tink;
        tink.freq = rng.range(2400.0, 6500.0);
        tink.fmRatio = 1.41;
        tink.fmIndex = 0.7;
        const double decay = rng.range(0.05, 0.2);
        tink.env = {0.001, decay, 0.0, decay * 3.0, 0.03};
        tink.gain = rng.range(0.08, 0.2);
        b.mix(Synth::tone(tink, rate), 0.02 + std::pow(rng.uniform(), 1.6) * 0.95);
    }
    const int chord[3] = {93, 97, 100};  // A6 C#7 E7
    for (int i = 0; i < 3; ++i) b.mix(Synth::tone(bell(note(chord[i]), 0.35, 0.18), rate), 0.05 + i * 0.04);
    addRoom(b, 0.6, 0.3, 0.3f);
    return finish(std::move(b), -11);
}

// The fire ball: a roaring whoosh that swells and settles, with crackling embers and a rumble.
AudioBuffer EffectSounds::fireBall(int rate) {
    AudioBuffer b = blank(rate, 2.0);
    b.mix(Synth::noise(noise(Filter::Lowpass, 250, 2800, 0.9, {0.25, 0.0, 1.0, 0.35, 0.1}, 0.8, 31), rate), 0.0);
    b.mix(Synth::noise(noise(Filter::Lowpass, 2600, 350, 0.9, {0.05, 0.5, 0.2, 1.1, 0.35}, 0.8, 37), rate), 0.3);
    NoiseSpec embers = noise(Filter::Bandpass, 3200, 0, 0.9, {0.1, 0.6, 0.0, 1.4, 0.3}, 0.45, 41);
    embers.crackleRate = 70.0;
    b.mix(Synth::noise(embers, rate), 0.15);
    ToneSpec rumble;
    rumble.freq = 62.0;
    rumble.freqEnd = 44.0;
    rumble.wave = Wave::Saw;
    rumble.lowpass = 220.0;
    rumble.env = {0.15, 0.6, 0.0, 1.2, 0.3};
    rumble.gain = 0.6;
    b.mix(Synth::tone(rumble, rate), 0.1);
    addRoom(b, 0.5, 0.6, 0.2f);
    return finish(std::move(b), -11);
}

// Level up: a rising brass arpeggio into a held major chord with sparkles on top.
AudioBuffer EffectSounds::levelUp(int rate) {
    AudioBuffer b = blank(rate, 3.0);
    const int run[4] = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) b.mix(Synth::tone(brass(note(run[i]), 0.1, 0.35), rate), i * 0.11);
    const int chord[4] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) b.mix(Synth::tone(brass(note(chord[i]), 0.9, 0.25), rate), 0.44);
    ToneSpec bassNote = brass(note(48), 0.9, 0.35);
    bassNote.fmIndex = 1.5;
    b.mix(Synth::tone(bassNote, rate), 0.44);
    const int sparkle[5] = {84, 88, 91, 96, 91};
    for (int i = 0; i < 5; ++i) b.mix(Synth::tone(bell(note(sparkle[i]), 0.12, 0.12), rate), 0.5 + i * 0.08);
    addRoom(b, 0.6, 0.4, 0.35f);
    return finish(std::move(b), -10);
}

// An achievement: a rising chime motif over a soft chord, with a shimmer.
AudioBuffer EffectSounds::achievement(int rate) {
    AudioBuffer b = blank(rate, 2.6);
    const int motif[4] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) b.mix(Synth::tone(bell(note(motif[i]), 0.3, 0.35), rate), i * 0.09);
    const int pad[3] = {60, 67, 76};
    for (int p : pad) {
        ToneSpec t = sine(note(p), {0.08, 0.6, 0.3, 0.8, 0.5}, 0.16);
        t.wave = Wave::Triangle;
        t.vibratoRate = 5.0;
        t.vibratoSemitones = 0.08;
        b.mix(Synth::tone(t, rate), 0.27);
    }
    Rng rng(43);
    for (int i = 0; i < 10; ++i) {
        ToneSpec tink = sine(rng.range(3000.0, 6000.0), {0.001, 0.08, 0.0, 0.2, 0.03}, rng.range(0.04, 0.1));
        b.mix(Synth::tone(tink, rate), 0.3 + rng.uniform() * 0.6);
    }
    addRoom(b, 0.65, 0.35, 0.35f);
    return finish(std::move(b), -10);
}

// A camera shutter: a sharp click, a brief whirr of the mechanism and a second click.
AudioBuffer EffectSounds::camera(int rate) {
    AudioBuffer b = blank(rate, 0.45);
    for (int i = 0; i < 2; ++i) {
        const double at = i * 0.12;
        b.mix(Synth::noise(
                  noise(Filter::Bandpass, i == 0 ? 3200 : 2600, 0, 1.5, {0.0005, 0.01, 0.0, 0.025, 0.01}, 1.0, 47 + i),
                  rate),
              at);
        b.mix(Synth::tone(sine(i == 0 ? 1900.0 : 1500.0, {0.0005, 0.008, 0.0, 0.015, 0.006}, 0.35), rate), at);
        ToneSpec clack = sine(i == 0 ? 420.0 : 360.0, {0.0005, 0.015, 0.0, 0.03, 0.015}, 0.6);
        clack.freqEnd = i == 0 ? 300.0 : 250.0;
        b.mix(Synth::tone(clack, rate), at);
    }
    b.mix(Synth::noise(noise(Filter::Bandpass, 900, 1500, 2.5, {0.01, 0.0, 1.0, 0.08, 0.02}, 1.8, 53), rate), 0.025);
    return finish(std::move(b), -13);
}

}  // namespace sound
