/*
 * Turns a buffer into its reverberation alone, without the dry signal. The input is folded to mono
 * and fed to two separate filter banks, one per output side, where parallel combs build the
 * decaying echoes and serial all-passes thicken them. Filter state lives for one process call and
 * carries over between its passes.
 */
#include "tools/assetgen/sound/Reverb.h"

#include "tools/assetgen/sound/AudioBuffer.h"

#include <array>
#include <vector>

namespace sound {
namespace {

// Feedback delay line whose echoes return every size samples. The one-pole low-pass in store
// darkens each round trip; a higher damp loses treble faster. The size must be at least 1.
class Comb {
public:
    Comb(size_t size, float feedback, float damp) : buffer(size, 0.0f), feedback(feedback), damp(damp) {}
    float process(float x) {
        const float y = buffer[pos];
        store = y * (1.0f - damp) + store * damp;
        buffer[pos] = x + store * feedback;
        if (++pos == buffer.size()) pos = 0;
        return y;
    }

private:
    std::vector<float> buffer;
    float feedback, damp, store = 0.0f;
    size_t pos = 0;
};

class Allpass {
public:
    explicit Allpass(size_t size) : buffer(size, 0.0f) {}
    // The delayed sample minus the input smears echoes in time while steady levels pass unchanged:
    // a constant x settles at b = 2x, so b - x = x.
    float process(float x) {
        const float b = buffer[pos];
        buffer[pos] = x + b * 0.5f;
        if (++pos == buffer.size()) pos = 0;
        return b - x;
    }

private:
    std::vector<float> buffer;
    size_t pos = 0;
};

constexpr std::array<size_t, 6> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr std::array<size_t, 3> kAllpassTuning = {556, 441, 341};
// Extra delay on the right side only. Both sides get the same mono input, so this difference alone
// creates the stereo width.
constexpr size_t kStereoSpread = 23;

}  // namespace

Reverb::Reverb(double roomSize, double damping) : roomSize(roomSize), damping(damping) {}

AudioBuffer Reverb::process(const AudioBuffer& input) const {
    const int rate = input.sampleRate();
    // Delay lengths are in samples at 44100 Hz; scaling keeps their duration. At 48000 Hz, 1116
    // becomes 1214.
    const double scale = rate / 44100.0;
    // A roomSize of 0.5 gives 0.84 and 1.0 gives 0.98. Feedback must stay below 1 or the echoes
    // never fade, so roomSize must stay below about 1.07.
    const float feedback = static_cast<float>(0.7 + 0.28 * roomSize);
    std::vector<std::vector<Comb>> combs(2);
    std::vector<std::vector<Allpass>> allpasses(2);
    for (int c = 0; c < 2; ++c) {
        const size_t spread = c == 0 ? 0 : kStereoSpread;
        for (size_t t : kCombTuning)
            combs[c].emplace_back(static_cast<size_t>((t + spread) * scale), feedback, static_cast<float>(damping));
        for (size_t t : kAllpassTuning) allpasses[c].emplace_back(static_cast<size_t>((t + spread) * scale));
    }
    AudioBuffer out(2, rate, input.frames(), input.isLooping());
    const auto& in = input.samples();
    auto& wet = out.samples();
    const int ch = input.channels();
    // A buffer that does not loop gets one pass and no extra frames, so its tail is cut at the
    // input's end.
    const int passes = input.isLooping() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t f = 0; f < input.frames(); ++f) {
            float mono = 0.0f;
            for (int c = 0; c < ch; ++c) mono += in[f * ch + c];
            // The small factor offsets the gain of six summed combs: at feedback 0.84 a steady
            // level grows 6 / 0.16 = 37.5 times, and 0.015 brings that to about 0.56.
            mono *= 0.015f / ch;
            for (int c = 0; c < 2; ++c) {
                float acc = 0.0f;
                for (Comb& comb : combs[c]) acc += comb.process(mono);
                for (Allpass& ap : allpasses[c]) acc = ap.process(acc);
                if (pass == passes - 1) wet[f * 2 + c] = acc;
            }
        }
    }
    return out;
}

}  // namespace sound
