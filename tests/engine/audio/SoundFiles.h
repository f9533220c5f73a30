#pragma once

#include <string>

// Small sound files written by the tests themselves: a sine tone as 16-bit PCM in a RIFF/WAVE
// container or as MPEG layer 3 (through LAME), and files that only look like sound.
namespace soundfiles {

void writeWav(const std::string& path, double seconds, int rate = 22050, int channels = 1);
void writeMp3(const std::string& path, double seconds, int rate = 22050);
void writeBytes(const std::string& path, const std::string& bytes);
// Deterministic noise that no decoder accepts.
std::string junk(size_t size);

}  // namespace soundfiles
