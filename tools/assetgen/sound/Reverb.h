#pragma once

namespace sound {

class AudioBuffer;

// A small stereo room (parallel damped combs into series all-passes). On a looping buffer the
// input is run through twice and only the second pass is kept, so the tail of the loop's end
// rings into its start exactly as it does when the track repeats.
class Reverb {
public:
    Reverb(double roomSize, double damping);

    // Returns the wet signal of input (same channel count, stereo output for mono input too).
    [[nodiscard]] AudioBuffer process(const AudioBuffer& input) const;

private:
    double roomSize;
    double damping;
};

}  // namespace sound
