/*
 * Stateless conversion of an AudioBuffer to WAV bytes; write() saves exactly what encode()
 * returns.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

class AudioBuffer;

// 16-bit PCM RIFF/WAVE files.
class WavWriter {
public:
    [[nodiscard]] static std::vector<uint8_t> encode(const AudioBuffer& buffer);
    static bool write(const std::string& path, const AudioBuffer& buffer);
};

}  // namespace sound
