#pragma once

#include <cstddef>
#include <vector>

namespace sound {

// Interleaved float samples in [-1, 1]. A looping buffer wraps everything mixed past its end
// back to its start, so a track rendered into it repeats without a seam.
class AudioBuffer {
public:
    AudioBuffer(int channels, int sampleRate, size_t frames, bool looping = false);

    [[nodiscard]] int channels() const { return channelCount; }
    [[nodiscard]] int sampleRate() const { return rate; }
    [[nodiscard]] size_t frames() const { return frameCount; }
    [[nodiscard]] bool isLooping() const { return looping; }
    [[nodiscard]] double seconds() const { return static_cast<double>(frameCount) / rate; }
    [[nodiscard]] std::vector<float>& samples() { return data; }
    [[nodiscard]] const std::vector<float>& samples() const { return data; }

    // Adds a mono voice starting at startSec; pan -1 (left) .. 1 (right), equal power.
    void mix(const std::vector<float>& voice, double startSec, float gain = 1.0f, float pan = 0.0f);
    // Adds another buffer of the same channel count frame by frame.
    void mixBuffer(const AudioBuffer& other, float gain = 1.0f);

    [[nodiscard]] float peak() const;
    [[nodiscard]] double rms() const;
    // RMS of the loudest stretch of windowSec (stepping by a tenth of it): how loud a short
    // sound is heard, unlike the peak, which a single click can set.
    [[nodiscard]] double loudestWindowRms(double windowSec) const;
    void scale(float gain);
    // Scales so that the loudest sample reaches target (nothing for a silent buffer).
    void normalizePeak(float target);
    // Short linear ramps so a one-shot starts and ends at zero.
    void fadeEdges(double inSec, double outSec);
    // Cuts the tail after the last sample louder than threshold (plus a small margin).
    void trimSilence(float threshold, double marginSec);

private:
    int channelCount;
    int rate;
    size_t frameCount;
    bool looping;
    std::vector<float> data;
};

}  // namespace sound
