#pragma once

#include <cstdint>
#include <vector>

namespace sound {

// Drum voices for the music tracks, each a mono one-shot. The seed varies the noise so that
// repeated hits do not sound machine-identical.
class Percussion {
public:
    static std::vector<float> kick(int sampleRate, double punch = 1.0);
    static std::vector<float> snare(int sampleRate, uint64_t seed);
    static std::vector<float> clap(int sampleRate, uint64_t seed);
    static std::vector<float> hat(int sampleRate, uint64_t seed, bool open);
    static std::vector<float> shaker(int sampleRate, uint64_t seed);
};

}  // namespace sound
