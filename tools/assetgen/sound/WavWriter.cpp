/*
 * Turns float samples into a complete WAV image in memory, a 44-byte header followed by 16-bit
 * data, which write() then hands to FileWriter. The put helpers append in call order, so the
 * sequence of calls is the file layout.
 */
#include "tools/assetgen/sound/WavWriter.h"

#include "tools/assetgen/sound/AudioBuffer.h"
#include "tools/assetgen/sound/FileWriter.h"

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Low half first keeps the value little-endian: 0x11223344 is stored as 44 33 22 11.
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> WavWriter::encode(const AudioBuffer& buffer) {
    const auto& samples = buffer.samples();
    const uint32_t channels = static_cast<uint32_t>(buffer.channels());
    const uint32_t rate = static_cast<uint32_t>(buffer.sampleRate());
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping before scaling keeps the result within 16 bits: 1.5 becomes 32767 and -1.0
        // becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    return out;
}

bool WavWriter::write(const std::string& path, const AudioBuffer& buffer) {
    return FileWriter::write(path, encode(buffer));
}

}  // namespace sound
