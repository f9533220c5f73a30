/*
 * Synthesises short 440 Hz tones and saves them as WAV or MP3 files, and also makes repeatable
 * pseudo-random bytes. Both sound writers take their samples from tone, build the complete file in
 * memory and hand it to writeBytes, which replaces whatever was at the path. Nothing is shared
 * between calls, and encoder and file errors surface as std::runtime_error.
 */
#include "SoundFiles.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace soundfiles {

namespace {

std::vector<int16_t> tone(double seconds, int rate, int channels) {
    // The cast drops any part frame: 0.5 s at 22050 Hz gives 11025 frames.
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(6000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / rate));
        // Samples are interleaved with the same value in each channel, so stereo frame i fills
        // slots 2i and 2i+1.
        for (int c = 0; c < channels; ++c) samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = value;
    }
    return samples;
}

// RIFF numbers are little-endian: 0x1234 is stored as 34 12. Bits above the low 16 are dropped.
void put16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

}  // namespace

void writeWav(const std::string& path, double seconds, int rate, int channels) {
    const std::vector<int16_t> samples = tone(seconds, rate, channels);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<uint32_t>(channels * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t sample : samples) put16(out, static_cast<uint16_t>(sample));
    writeBytes(path, out);
}

void writeMp3(const std::string& path, double seconds, int rate) {
    std::vector<int16_t> samples = tone(seconds, rate, 1);
    lame_t encoder = lame_init();
    lame_set_in_samplerate(encoder, rate);
    lame_set_num_channels(encoder, 1);
    lame_set_mode(encoder, MONO);
    lame_set_brate(encoder, 32);
    if (lame_init_params(encoder) < 0) {
        lame_close(encoder);
        throw std::runtime_error("LAME refused its parameters");
    }
    // LAME's documented worst case for one encode call: 1.25 times the sample count plus 7200
    // bytes.
    std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200);
    int size = lame_encode_buffer(encoder, samples.data(), samples.data(), static_cast<int>(samples.size()), out.data(),
                                  static_cast<int>(out.size()));
    if (size >= 0) {
        // The encoder holds back samples until a frame is full, so without the flush the end of
        // the tone would be missing. A negative result replaces size and so reaches the check
        // after the close.
        const int tail = lame_encode_flush(encoder, out.data() + size, static_cast<int>(out.size()) - size);
        size = tail < 0 ? tail : size + tail;
    }
    lame_close(encoder);
    if (size <= 0) throw std::runtime_error("LAME produced nothing");
    writeBytes(path, std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(size)));
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!file) throw std::runtime_error("cannot write " + path);
}

std::string junk(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        // Unsigned overflow wraps, and the fixed seed makes the bytes repeat on each run. The top
        // byte is used because the low bits of such a generator have short cycles.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace soundfiles
