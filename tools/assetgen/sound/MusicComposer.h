#pragma once

#include <string>
#include <vector>

namespace sound {

class AudioBuffer;

// The two background tracks, composed as scores (melody, chords, bass and drums) and rendered
// into looping stereo buffers whose end flows straight into their start.
class MusicComposer {
public:
    struct Note {
        double beat;    // start, in beats from the loop's start
        double length;  // in beats
        int midi;
    };

    // Calm and sunny, for the menus: 96 beats a minute, 16 bars (40 s).
    static AudioBuffer menuTheme(int sampleRate);
    // Lively and adventurous, for the hunt: 132 beats a minute, 24 bars (about 43.6 s).
    static AudioBuffer huntTheme(int sampleRate);

    // Reads "E5:1 G5:0.5 r:1 ..." (note or rest, length in beats) starting at startBeat.
    static std::vector<Note> parseMelody(const std::string& text, double startBeat = 0.0);
    // MIDI number of a name such as "C4" (60), "F#5" or "Bb3"; -1 when it is not a note.
    static int midiFromName(const std::string& name);
};

}  // namespace sound
