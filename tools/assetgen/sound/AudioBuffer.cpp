/*
 * Holds a block of interleaved samples and the operations that build and finish a sound: voices
 * are added in, then the result can be measured, scaled, faded and trimmed in place. Mixing only
 * adds and does not clip, so sums may pass 1 until the level is brought down. The methods index by
 * frame times channel count, so data must hold exactly frameCount * channelCount samples.
 */
#include "tools/assetgen/sound/AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

AudioBuffer::AudioBuffer(int channels, int sampleRate, size_t frames, bool looping)
    : channelCount(channels),
      rate(sampleRate),
      frameCount(frames),
      looping(looping),
      data(frames * static_cast<size_t>(channels), 0.0f) {}

// The voice is taken to be at this buffer's sample rate, as nothing is resampled. Pan has an
// effect only with two channels.
void AudioBuffer::mix(const std::vector<float>& voice, double startSec, float gain, float pan) {
    // Also keeps the modulo below from dividing by zero.
    if (frameCount == 0) return;
    const long long start = std::llround(startSec * rate);
    float gains[2] = {gain, gain};
    if (channelCount == 2) {
        const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
        // The factor sqrt2 makes the centre neutral: pan 0 gives both sides gain * 1, while pan -1
        // gives about 1.41 on the left and 0 on the right.
        gains[0] = static_cast<float>(gain * std::cos(angle) * std::numbers::sqrt2);
        gains[1] = static_cast<float>(gain * std::sin(angle) * std::numbers::sqrt2);
    }
    const long long n = static_cast<long long>(frameCount);
    for (size_t i = 0; i < voice.size(); ++i) {
        long long f = start + static_cast<long long>(i);
        if (looping) {
            f %= n;
            // The remainder keeps the sign of f, so with n 100, frame -3 stays -3 and is moved to
            // 97.
            if (f < 0) f += n;
        } else if (f < 0 || f >= n) {
            continue;
        }
        float* frame = &data[static_cast<size_t>(f) * channelCount];
        for (int c = 0; c < channelCount; ++c) frame[c] += voice[i] * gains[c < 2 ? c : 1];
    }
}

void AudioBuffer::mixBuffer(const AudioBuffer& other, float gain) {
    // The longer buffer's extra samples are ignored, and a looping target does not wrap here.
    const size_t n = std::min(data.size(), other.data.size());
    for (size_t i = 0; i < n; ++i) data[i] += other.data[i] * gain;
}

float AudioBuffer::peak() const {
    float p = 0.0f;
    for (float s : data) p = std::max(p, std::fabs(s));
    return p;
}

double AudioBuffer::rms() const {
    if (data.empty()) return 0.0;
    double sum = 0.0;
    for (float s : data) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(data.size()));
}

double AudioBuffer::loudestWindowRms(double windowSec) const {
    const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSec * rate)) * channelCount;
    // Rounded down to whole frames, and at least one, so each window starts on the first channel.
    const size_t step = std::max<size_t>(channelCount, window / 10 / channelCount * channelCount);
    if (data.size() <= window) return rms();
    double best = 0.0;
    for (size_t start = 0; start + window <= data.size(); start += step) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(data[i]) * data[i];
        best = std::max(best, sum / static_cast<double>(window));
    }
    // Mean squares are compared and the root is taken once, since it does not change which is
    // largest.
    return std::sqrt(best);
}

void AudioBuffer::scale(float gain) {
    for (float& s : data) s *= gain;
}

void AudioBuffer::normalizePeak(float target) {
    const float p = peak();
    if (p > 0.0f) scale(target / p);
}

void AudioBuffer::fadeEdges(double inSec, double outSec) {
    const size_t in = std::min(frameCount, static_cast<size_t>(inSec * rate));
    const size_t out = std::min(frameCount, static_cast<size_t>(outSec * rate));
    // Gains for a four-frame ramp are 0, 0.25, 0.5 and 0.75. A zero-length ramp skips the loop and
    // its division.
    for (size_t f = 0; f < in; ++f)
        for (int c = 0; c < channelCount; ++c) data[f * channelCount + c] *= static_cast<float>(f) / in;
    for (size_t k = 0; k < out; ++k) {
        const size_t f = frameCount - 1 - k;
        for (int c = 0; c < channelCount; ++c) data[f * channelCount + c] *= static_cast<float>(k) / out;
    }
}

void AudioBuffer::trimSilence(float threshold, double marginSec) {
    size_t last = 0;
    for (size_t f = 0; f < frameCount; ++f)
        for (int c = 0; c < channelCount; ++c)
            if (std::fabs(data[f * channelCount + c]) > threshold) last = f;
    // A silent buffer leaves last at 0, so one frame plus the margin remains, capped at the
    // current length.
    const size_t keep = std::min(frameCount, last + 1 + static_cast<size_t>(marginSec * rate));
    frameCount = keep;
    data.resize(keep * channelCount);
}

}  // namespace sound
