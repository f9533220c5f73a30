/*
 * Turns an AudioBuffer into a complete constant bit rate MP3 stream in memory and, on request,
 * stores it on disk. encode configures LAME, feeds it the interleaved samples in chunks, flushes
 * it and patches the first frame; write passes the result to FileWriter only if encode reported
 * success. Encodes run one after another, because encode holds a process-wide mutex from setup to
 * return.
 */
#include "tools/assetgen/sound/Mp3Writer.h"

#include "tools/assetgen/sound/AudioBuffer.h"
#include "tools/assetgen/sound/FileWriter.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace sound {
namespace {

// LAME fills shared lookup tables while an encoder is initialised; one encoder at a time keeps
// the threads of the generator from racing on them.
std::mutex& lameMutex() {
    static std::mutex m;
    return m;
}

constexpr int kChunk = 8192;

}  // namespace

std::vector<uint8_t> Mp3Writer::encode(const AudioBuffer& buffer, int kbps, bool* ok) {
    // Cleared first, so each early return below reports failure along with an empty vector; only
    // the step before the final return can set it.
    if (ok) *ok = false;
    std::lock_guard<std::mutex> lock(lameMutex());
    // Declared after the lock and therefore destroyed before it, so lame_close still runs under
    // the mutex.
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame) return {};
    const int channels = buffer.channels();
    lame_set_in_samplerate(lame.get(), buffer.sampleRate());
    lame_set_out_samplerate(lame.get(), buffer.sampleRate());
    lame_set_num_channels(lame.get(), channels);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) return {};

    const auto& samples = buffer.samples();
    const size_t frames = buffer.frames();
    std::vector<float> left(kChunk), right(kChunk);
    std::vector<uint8_t> out;
    // LAME's worst case for n samples is 1.25 * n + 7200 bytes: 10240 + 7200 = 17440 for a full
    // chunk. The flush below reuses the same space.
    std::vector<unsigned char> mp3(static_cast<size_t>(kChunk * 5 / 4 + 7200));
    for (size_t start = 0; start < frames; start += kChunk) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, frames - start));
        for (int i = 0; i < n; ++i) {
            left[i] = samples[(start + i) * channels];
            // Mono input repeats the left sample, so both arrays hold valid data whatever the
            // channel count.
            right[i] = channels > 1 ? samples[(start + i) * channels + 1] : left[i];
        }
        const int bytes = lame_encode_buffer_ieee_float(lame.get(), left.data(), right.data(), n, mp3.data(),
                                                        static_cast<int>(mp3.size()));
        if (bytes < 0) return {};
        out.insert(out.end(), mp3.begin(), mp3.begin() + bytes);
    }
    const int tail = lame_encode_flush(lame.get(), mp3.data(), static_cast<int>(mp3.size()));
    if (tail < 0) return {};
    out.insert(out.end(), mp3.begin(), mp3.begin() + tail);

    // The first frame was written as a placeholder; the tag with the real frame count,
    // encoder delay and padding replaces it now that encoding is done.
    std::vector<unsigned char> tag(4096);
    const size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagBytes > 0 && tagBytes <= out.size()) std::copy_n(tag.begin(), tagBytes, out.begin());
    if (ok) *ok = !out.empty();
    return out;
}

bool Mp3Writer::write(const std::string& path, const AudioBuffer& buffer, int kbps) {
    bool ok = false;
    const std::vector<uint8_t> bytes = encode(buffer, kbps, &ok);
    if (!ok) {
        std::fprintf(stderr, "assetgen: mp3 encoding of %s failed\n", path.c_str());
        return false;
    }
    return FileWriter::write(path, bytes);
}

}  // namespace sound
