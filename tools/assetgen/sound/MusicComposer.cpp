/*
 * Renders two looping music tracks from scores written as text. The parsers turn note and chord
 * strings into events timed in beats, the small instrument functions turn pitches into ToneSpecs,
 * and an Arrangement converts beats to seconds and mixes the synthesised voices into a dry bus and
 * a reverb send. Each theme adds melody, chords, bass and drums in that way, then calls finish,
 * which blends in the reverb, evens out the peaks and gives up the buffer. Melody, chords and
 * drums are laid out separately, so their lengths must agree with the loop's beat count;
 * checkLength reports a mismatch in the scores.
 */
#include "tools/assetgen/sound/MusicComposer.h"

#include "tools/assetgen/sound/AudioBuffer.h"
#include "tools/assetgen/sound/Percussion.h"
#include "tools/assetgen/sound/Reverb.h"
#include "tools/assetgen/sound/Synth.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace sound {
namespace {

// One chord of the progression, with start and length in beats. The root carries no octave;
// inRange picks one for each instrument that plays it.
struct Chord {
    double beat;
    double length;
    int root;  // pitch class 0..11
    bool minor;
    [[nodiscard]] int third() const { return minor ? 3 : 4; }
};

// Returns 0 to 11, or -1 if the name does not start with A to G. On success pos points past the
// letter and accidental, where the caller looks for the minor sign: "F#m" gives 5 + 1 = 6 and pos
// 2.
int pitchClass(const std::string& name, size_t& pos) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
    int pc = base[name[0] - 'A'];
    pos = 1;
    if (pos < name.size() && name[pos] == '#') {
        ++pc;
        ++pos;
    } else if (pos < name.size() && name[pos] == 'b') {
        --pc;
        ++pos;
    }
    // Adding 12 before the modulo wraps a flat below C: "Cb" is -1 and becomes 11.
    return (pc + 12) % 12;
}

// "C:4 Am:2 G:2" -> chords with their lengths in beats.
std::vector<Chord> parseChords(const std::string& text) {
    std::vector<Chord> chords;
    std::istringstream in(text);
    std::string token;
    double beat = 0.0;
    while (in >> token) {
        const size_t colon = token.find(':');
        const std::string name = token.substr(0, colon);
        // Without a colon a chord lasts one four-beat bar. std::stod throws if no number follows
        // the colon.
        const double length = colon == std::string::npos ? 4.0 : std::stod(token.substr(colon + 1));
        size_t pos = 0;
        const int root = pitchClass(name, pos);
        if (root >= 0) chords.push_back({beat, length, root, pos < name.size() && name[pos] == 'm'});
        // Advances even when the name was not recognised, so such a token acts as a rest and later
        // chords keep their place.
        beat += length;
    }
    return chords;
}

// Places a chord tone inside [low, low + 12).
int inRange(int pc, int low) {
    // The remainder of a negative number is negative in C++, hence the second modulo. For pc 0 and
    // low 53, -53 % 12 is -5, which becomes 7 and gives note 60.
    int n = low + ((pc - low) % 12 + 12) % 12;
    return n;
}

// Gives the absolute end beat, not a duration: callers whose melody starts later subtract the
// start beat. End markers from parseMelody count too, so a closing rest is included.
double lengthOf(const std::vector<MusicComposer::Note>& notes) {
    double end = 0.0;
    for (const auto& n : notes) end = std::max(end, n.beat + n.length);
    return end;
}

// Collects the voices of a track in a dry bus and a reverb send, both looping.
class Arrangement {
public:
    // The loop length is rounded to whole frames, and the send takes its length from the dry bus
    // so that both wrap at the same point. 64 beats at 96 bpm make 40 s.
    Arrangement(int rate, double bpm, int beats)
        : rate(rate),
          bpm(bpm),
          dry(2, rate, static_cast<size_t>(std::llround(beats * 60.0 / bpm * rate)), true),
          send(2, rate, dry.frames(), true) {}

    [[nodiscard]] double seconds(double beats) const { return beats * 60.0 / bpm; }

    // The send level is relative to the voice's gain: gain 0.42 with send 0.3 reaches the reverb
    // at 0.126. At zero the voice stays dry.
    void add(const std::vector<float>& voice, double beat, float gain, float pan, float sendLevel) {
        dry.mix(voice, seconds(beat), gain, pan);
        if (sendLevel > 0.0f) send.mix(voice, seconds(beat), gain * sendLevel, pan);
    }

    void tone(const ToneSpec& voice, double beat, float gain, float pan, float sendLevel) {
        add(Synth::tone(voice, rate), beat, gain, pan, sendLevel);
    }

    // Call it once, after the last voice: it moves the dry bus out, leaving the arrangement
    // unusable for further mixing.
    AudioBuffer finish(double room, double damping, float wet) {
        const AudioBuffer tail = Reverb(room, damping).process(send);
        dry.mixBuffer(tail, wet);
        // A gentle soft knee above 0.6 of the peak keeps the few loudest hits from setting the
        // level of the whole track. The peak then sits at -6 dBFS (about -20 dBFS RMS), under the
        // effects, which play over the music at full gain.
        const float p = dry.peak();
        // A silent mix has peak 0 and would divide by zero below.
        if (p > 0.0f) {
            for (float& s : dry.samples()) {
                const float x = s / p;
                const float a = std::fabs(x);
                // The curve has slope 1 where it meets the straight part, so there is no kink at
                // 0.6. A level of 0.8 becomes about 0.785 and the peak of 1.0 about 0.905.
                const float y = a <= 0.6f ? a : 0.6f + 0.4f * std::tanh((a - 0.6f) / 0.4f);
                s = std::copysign(y, x);
            }
        }
        dry.normalizePeak(0.5f);
        return std::move(dry);
    }

    // Public because huntTheme's lead renders its voice itself before adding it several times.
    int rate;

private:
    double bpm;
    AudioBuffer dry;
    // Must stay declared after dry, since members are initialised in declaration order and this
    // one reads dry.frames().
    AudioBuffer send;
};

// Like the other instruments here, it sets no gain; loudness comes from the gain given to the
// Arrangement. The FM index drops to zero within 0.03 s, so a bright strike turns into a plain
// sine.
ToneSpec marimba(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.fmRatio = 4.0;
    t.fmIndex = 2.0;
    t.fmIndexEnd = 0.0;
    t.fmDecay = 0.03;
    t.env = {0.002, 0.4, 0.0, seconds, 0.25};
    return t;
}

// The vibrato waits 0.2 s, so a half-beat note at 96 bpm (0.3125 s) stays straight for most of its
// length.
ToneSpec flute(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.wave = Wave::Triangle;
    t.lowpass = 2400.0;
    t.vibratoRate = 5.2;
    t.vibratoSemitones = 0.14;
    t.vibratoDelay = 0.2;
    t.env = {0.06, 0.3, 0.75, seconds * 0.95, 0.18};
    return t;
}

ToneSpec electricPiano(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.fmRatio = 1.0;
    t.fmIndex = 1.6;
    t.fmIndexEnd = 0.3;
    t.fmDecay = 0.35;
    t.env = {0.003, 0.45, 0.12, seconds, 0.3};
    return t;
}

// Detuned saws under a low cutoff give a wide, dark background that stays behind the melody.
ToneSpec pad(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.wave = Wave::Saw;
    t.detuneCents = 7.0;
    t.lowpass = 1100.0;
    t.env = {0.4, 0.0, 1.0, seconds, 0.6};
    return t;
}

ToneSpec roundBass(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.wave = Wave::Triangle;
    t.lowpass = 900.0;
    t.env = {0.004, 0.3, 0.55, seconds * 0.9, 0.08};
    return t;
}

ToneSpec pulseLead(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.wave = Wave::Square;
    t.pulseWidth = 0.3;
    t.detuneCents = 7.0;
    t.lowpass = 3400.0;
    t.lowpassEnd = 2000.0;
    t.lowpassDecay = 0.3;
    t.vibratoRate = 5.5;
    t.vibratoSemitones = 0.12;
    t.vibratoDelay = 0.18;
    t.env = {0.004, 0.3, 0.65, seconds * 0.92, 0.08};
    return t;
}

ToneSpec bellLead(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.fmRatio = 2.0;
    t.fmIndex = 1.8;
    t.fmIndexEnd = 0.4;
    t.fmDecay = 0.25;
    t.env = {0.002, 0.6, 0.25, seconds, 0.3};
    return t;
}

// The cutoff falls from 1500 to 260 Hz with a short decay, which makes the pluck; the resonance
// stresses that sweep.
ToneSpec pluckBass(int midi, double seconds) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.wave = Wave::Saw;
    t.lowpass = 1500.0;
    t.lowpassEnd = 260.0;
    t.lowpassDecay = 0.08;
    t.resonance = 1.4;
    t.env = {0.003, 0.25, 0.6, seconds * 0.85, 0.04};
    return t;
}

// Takes no length, since the chord hits are equally short wherever they are used.
ToneSpec stab(int midi) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.wave = Wave::Square;
    t.lowpass = 2200.0;
    t.env = {0.002, 0.06, 0.0, 0.12, 0.05};
    return t;
}

ToneSpec arpPluck(int midi) {
    ToneSpec t;
    t.freq = Synth::noteFrequency(midi);
    t.wave = Wave::Triangle;
    t.env = {0.001, 0.1, 0.0, 0.12, 0.05};
    return t;
}

// Only warns on stderr; rendering goes on with the score as it is. The tolerance absorbs rounding
// in summed beat lengths.
void checkLength(const char* what, double beats, double expected) {
    if (std::fabs(beats - expected) > 1e-9)
        std::fprintf(stderr, "assetgen: %s lasts %.2f beats, the loop %.2f\n", what, beats, expected);
}

}  // namespace

// Returns -1 for whatever is not a letter A to G, an optional accidental and a decimal octave;
// that is how "r" becomes a rest.
int MusicComposer::midiFromName(const std::string& name) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G above C
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
    int semitones = base[name[0] - 'A'];
    size_t pos = 1;
    if (pos < name.size() && name[pos] == '#') {
        ++semitones;
        ++pos;
    } else if (pos < name.size() && name[pos] == 'b') {
        --semitones;
        ++pos;
    }
    if (pos >= name.size()) return -1;
    int octave = 0;
    for (size_t i = pos; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        octave = octave * 10 + (name[i] - '0');
    }
    // Middle C, C4, is 60. "G#4" gives 12 * 5 + 8 = 68. Accidentals are not wrapped, so "Cb4" is
    // 59, just below C4.
    return 12 * (octave + 1) + semitones;
}

// Tokens are name:length in beats, one beat if no length is given. Rests add no note but move the
// beat on. With "C5:3 r:1" from beat 28, the result is a note at 28 lasting 3 and an end marker at
// 32.
std::vector<MusicComposer::Note> MusicComposer::parseMelody(const std::string& text, double startBeat) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    double beat = startBeat;
    while (in >> token) {
        const size_t colon = token.find(':');
        const std::string name = token.substr(0, colon);
        const double length = colon == std::string::npos ? 1.0 : std::stod(token.substr(colon + 1));
        const int midi = midiFromName(name);
        if (midi >= 0) notes.push_back({beat, length, midi});
        beat += length;
    }
    // A trailing rest still counts towards the length.
    if (!notes.empty() || beat > startBeat) notes.push_back({beat, 0.0, -1});
    return notes;
}

// Two 32-beat sections: the marimba plays the first alone, and the flute doubles it in the second.
// Chords, bass and drums run through both.
AudioBuffer MusicComposer::menuTheme(int rate) {
    constexpr double bpm = 96.0;
    constexpr int beats = 64;
    Arrangement a(rate, bpm, beats);
    const std::string melodyA =
        "E5:1 G5:0.5 E5:0.5 D5:1 C5:1  A4:1.5 C5:0.5 E5:2  F5:1 E5:0.5 D5:0.5 C5:1 A4:1  B4:1 C5:0.5 D5:0.5 G4:2 "
        "E5:1 G5:0.5 A5:0.5 G5:1 E5:1  C6:1.5 B5:0.5 A5:2  A5:1 G5:1 F5:0.5 E5:0.5 D5:1  C5:3 r:1";
    const std::string melodyB =
        "A5:1 C6:1 A5:1 F5:1  G5:1.5 A5:0.5 B5:1 G5:1  E5:1 G5:1 B5:1.5 A5:0.5  A5:2 E5:1 C5:1 "
        "F5:1 A5:1 C6:1 A5:1  B5:1 A5:0.5 G5:0.5 D5:2  F5:1 E5:1 D5:1 B4:1  C5:2 E5:1 G5:1";
    const auto a1 = parseMelody(melodyA, 0.0);
    const auto b1 = parseMelody(melodyB, 32.0);
    checkLength("menu melody A", lengthOf(a1), 32.0);
    checkLength("menu melody B", lengthOf(b1) - 32.0, 32.0);
    const auto chords = parseChords("C:4 Am:4 F:4 G:4 C:4 Am:4 F:2 G:2 C:4  F:4 G:4 Em:4 Am:4 F:4 G:4 Dm:2 G:2 C:4");
    checkLength("menu chords", chords.back().beat + chords.back().length, beats);

    for (const auto& n : a1) {
        if (n.midi < 0) continue;
        a.tone(marimba(n.midi, a.seconds(n.length)), n.beat, 0.42f, 0.1f, 0.3f);
    }
    for (const auto& n : b1) {
        if (n.midi < 0) continue;
        a.tone(marimba(n.midi, a.seconds(n.length)), n.beat, 0.36f, 0.1f, 0.3f);
        a.tone(flute(n.midi, a.seconds(n.length)), n.beat, 0.2f, -0.15f, 0.45f);
    }
    for (const Chord& c : chords) {
        // Broken chord in eighths: root, fifth, octave, tenth, and back down.
        const int root = inRange(c.root, 48);
        // Offsets in semitones from the root. A C chord plays 48, 55, 60, 64, 67, 64, 60, 55.
        const int pattern[8] = {0, 7, 12, 12 + c.third(), 19, 12 + c.third(), 12, 7};
        // Two steps a beat: a four-beat chord plays the whole pattern, a two-beat chord only its
        // rising first half.
        const int steps = static_cast<int>(c.length * 2);
        for (int s = 0; s < steps; ++s)
            a.tone(electricPiano(root + pattern[s % 8], a.seconds(0.5)), c.beat + s * 0.5, 0.12f,
                   s % 2 ? 0.35f : -0.35f, 0.35f);
        // Folding each chord tone into the octave from 53 keeps the pad in one register: C major
        // sounds as 55, 60 and 64 instead of leaping with the root.
        for (int interval : {0, c.third(), 7})
            a.tone(pad(inRange((c.root + interval) % 12, 53), a.seconds(c.length)), c.beat, 0.045f, 0.0f, 0.6f);
        const int bass = inRange(c.root, 36);
        // The first figure fills exactly four beats and the other exactly two, the only chord
        // lengths in this score. A new length needs its own figure.
        if (c.length >= 4) {
            a.tone(roundBass(bass, a.seconds(1.5)), c.beat, 0.5f, 0.0f, 0.05f);
            a.tone(roundBass(bass + 7, a.seconds(0.5)), c.beat + 1.5, 0.4f, 0.0f, 0.05f);
            a.tone(roundBass(bass, a.seconds(1.0)), c.beat + 2.0, 0.45f, 0.0f, 0.05f);
            a.tone(roundBass(bass + 7, a.seconds(1.0)), c.beat + 3.0, 0.4f, 0.0f, 0.05f);
        } else {
            a.tone(roundBass(bass, a.seconds(1.0)), c.beat, 0.5f, 0.0f, 0.05f);
            a.tone(roundBass(bass + 7, a.seconds(1.0)), c.beat + 1.0, 0.4f, 0.0f, 0.05f);
        }
    }
    const auto kick = Percussion::kick(rate, 0.8);
    for (int bar = 0; bar < beats / 4; ++bar) {
        const double b0 = bar * 4.0;
        a.add(kick, b0, 0.5f, 0.0f, 0.0f);
        a.add(kick, b0 + 2.0, 0.45f, 0.0f, 0.0f);
        // An extra kick half a beat before the barline leads into the next four-bar phrase.
        if (bar % 4 == 3) a.add(kick, b0 + 3.5, 0.3f, 0.0f, 0.0f);
        // The number passed differs for each clap, 100 to 131 over the 16 bars, while the kick is
        // rendered once and reused.
        a.add(Percussion::clap(rate, 100 + bar * 2), b0 + 1.0, 0.16f, -0.05f, 0.3f);
        a.add(Percussion::clap(rate, 101 + bar * 2), b0 + 3.0, 0.16f, 0.05f, 0.3f);
        for (int e = 0; e < 8; ++e)
            a.add(Percussion::shaker(rate, 500 + bar * 8 + e), b0 + e * 0.5, e % 2 ? 0.13f : 0.08f, 0.3f, 0.1f);
    }
    return a.finish(0.55, 0.45, 0.32f);
}

// Three 32-beat sections: the melody, its repeat on a bell an octave up over a quieter pulse, and
// a bridge. Accompaniment and hats thicken from beat 32 on.
AudioBuffer MusicComposer::huntTheme(int rate) {
    constexpr double bpm = 132.0;
    constexpr int beats = 96;
    Arrangement a(rate, bpm, beats);
    const std::string melodyA =
        "A4:0.5 C5:0.5 E5:1 D5:0.5 C5:0.5 E5:1  F5:1 E5:0.5 D5:0.5 C5:1 A4:1  G4:0.5 C5:0.5 E5:1 G5:1 E5:1 "
        "D5:1.5 B4:0.5 G4:1 r:1  A4:0.5 C5:0.5 E5:1 A5:1 G5:0.5 E5:0.5  F5:1 A5:1 G5:0.5 F5:0.5 E5:1 "
        "B4:0.5 D5:0.5 E5:0.5 D5:0.5 B4:1 G#4:1  A4:2 r:1 E5:1";
    const std::string melodyB =
        "F5:1 A5:1 D6:1.5 C6:0.5  C6:1 B5:0.5 A5:0.5 E5:2  F5:0.5 G5:0.5 A5:1 C6:1 A5:1 "
        "G#5:1.5 F5:0.5 E5:1 B4:1  D5:0.5 F5:0.5 A5:1 D6:1 C6:1  E6:1.5 D6:0.5 C6:1 A5:1 "
        "A5:1 C6:1 A5:1 F5:1  B5:1 G#5:1 E5:1 D5:0.5 B4:0.5";
    const auto first = parseMelody(melodyA, 0.0);
    const auto second = parseMelody(melodyA, 32.0);
    const auto bridge = parseMelody(melodyB, 64.0);
    checkLength("hunt melody A", lengthOf(first), 32.0);
    checkLength("hunt melody B", lengthOf(bridge) - 64.0, 32.0);
    const auto chords = parseChords("Am F C G Am F E Am  Am F C G Am F E Am  Dm Am F E Dm Am F E");
    checkLength("hunt chords", chords.back().beat + chords.back().length, beats);

    // Synthesises the note once and places it three times. A gain of 0.26 gives echoes of about
    // 0.073 and 0.031. Echoes of the last notes start beyond beat 96 and depend on the buses
    // looping.
    auto leadNote = [&a](const MusicComposer::Note& n, float gain) {
        const auto voice = Synth::tone(pulseLead(n.midi, a.seconds(n.length)), a.rate);
        a.add(voice, n.beat, gain, 0.05f, 0.3f);
        // Dotted-eighth echoes, thrown left and right.
        a.add(voice, n.beat + 0.75, gain * 0.28f, -0.5f, 0.3f);
        a.add(voice, n.beat + 1.5, gain * 0.12f, 0.5f, 0.3f);
    };
    for (const auto& n : first)
        if (n.midi >= 0) leadNote(n, 0.26f);
    for (const auto& n : second) {
        if (n.midi < 0) continue;
        a.tone(bellLead(n.midi + 12, a.seconds(n.length)), n.beat, 0.24f, -0.1f, 0.35f);
        a.tone(pulseLead(n.midi, a.seconds(n.length)), n.beat, 0.13f, 0.15f, 0.25f);
    }
    for (const auto& n : bridge)
        if (n.midi >= 0) leadNote(n, 0.26f);

    for (const Chord& c : chords) {
        const int bass = inRange(c.root, 33);  // A1..G#2
        // Eight eighths, alternating root and octave, assume a four-beat chord; the progression
        // gives no lengths, so the parser's default supplies it.
        for (int e = 0; e < 8; ++e)
            a.tone(pluckBass(bass + (e % 2 ? 12 : 0), a.seconds(0.45)), c.beat + e * 0.5, 0.34f, 0.0f, 0.0f);
        const bool bridgeBars = c.beat >= 64.0;
        if (!bridgeBars) {
            // Chord hits fall halfway between beats, alternating left and right. The bridge
            // replaces them with one held pad per chord.
            for (int off = 0; off < 4; ++off)
                for (int interval : {0, c.third(), 7})
                    a.tone(stab(inRange((c.root + interval) % 12, 62)), c.beat + off + 0.5, 0.05f,
                           off % 2 ? 0.25f : -0.25f, 0.25f);
        } else {
            for (int interval : {0, c.third(), 7})
                a.tone(pad(inRange((c.root + interval) % 12, 55), a.seconds(c.length)), c.beat, 0.05f, 0.0f, 0.6f);
        }
        // True from beat 32, so this covers the repeat of the melody and the bridge.
        if (c.beat >= 32.0) {
            // Sixteenth-note arpeggio over the second half of the loop.
            const int tones[4] = {0, c.third(), 7, 12};
            // Stepping by 3 modulo 4 visits the tones as 0, 3, 2, 1, and the second group of four
            // moves up an octave. A minor gives 69, 81, 76, 72, then 81, 93, 88, 84, played twice
            // per bar.
            for (int s = 0; s < 16; ++s)
                a.tone(arpPluck(inRange(c.root, 60) + tones[(s * 3) % 4] + (s % 8 >= 4 ? 12 : 0)), c.beat + s * 0.25,
                       0.06f, s % 2 ? 0.45f : -0.45f, 0.3f);
        }
    }

    const auto kick = Percussion::kick(rate, 1.0);
    for (int bar = 0; bar < beats / 4; ++bar) {
        const double b0 = bar * 4.0;
        for (int q = 0; q < 4; ++q) a.add(kick, b0 + q, q == 0 ? 0.55f : 0.45f, 0.0f, 0.0f);
        // True in the last bar of each eight, which is also where each section changes or the loop
        // restarts.
        const bool fill = bar % 8 == 7;
        a.add(Percussion::snare(rate, 300 + bar * 4), b0 + 1.0, 0.3f, 0.0f, 0.2f);
        a.add(Percussion::clap(rate, 301 + bar * 4), b0 + 1.0, 0.1f, 0.0f, 0.2f);
        if (fill) {
            // Four sixteenths replace the snare on the last beat, growing from 0.14 to 0.29.
            for (int s = 0; s < 4; ++s)
                a.add(Percussion::snare(rate, 302 + bar * 4 + s), b0 + 3.0 + s * 0.25, 0.14f + 0.05f * s, 0.0f, 0.2f);
        } else {
            a.add(Percussion::snare(rate, 302 + bar * 4), b0 + 3.0, 0.3f, 0.0f, 0.2f);
            a.add(Percussion::clap(rate, 303 + bar * 4), b0 + 3.0, 0.1f, 0.0f, 0.2f);
        }
        for (int s = 0; s < 16; ++s) {
            const bool offbeat = s % 4 == 2;
            const bool sixteenths = bar >= 8;
            // Bars 0 to 7 keep only steps 2, 6, 10 and 14; later bars add the odd steps more
            // quietly. Steps on the beat stay empty, leaving them to the kick.
            if (!offbeat && !(sixteenths && s % 2 == 1)) continue;
            // The last off-beat opens the hat, except in fill bars, where the snare roll occupies
            // that beat.
            const bool open = s == 14 && !fill;
            a.add(Percussion::hat(rate, 700 + bar * 16 + s, open), b0 + s * 0.25,
                  open ? 0.12f : (offbeat ? 0.14f : 0.06f), 0.25f, 0.05f);
        }
    }
    return a.finish(0.5, 0.5, 0.28f);
}

}  // namespace sound
