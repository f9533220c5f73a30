#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

class AudioBuffer;

// MPEG-1 layer III files through LAME: constant bit rate with the LAME/Info tag in the first
// frame, so decoders that honour it trim the encoder delay and padding (gapless loops).
class Mp3Writer {
public:
    [[nodiscard]] static std::vector<uint8_t> encode(const AudioBuffer& buffer, int kbps, bool* ok = nullptr);
    static bool write(const std::string& path, const AudioBuffer& buffer, int kbps);
};

}  // namespace sound
