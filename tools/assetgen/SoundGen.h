#pragma once

#include <string>
#include <vector>

// Synthesises every sound effect and both music tracks into outDir/sound/ (WAV or MP3 as each
// file's name says). Appends the written files, relative to outDir, to writtenFiles in a fixed
// order. False when any file could not be made; the others are still written.
bool generateSounds(const std::string& outDir, std::vector<std::string>& writtenFiles);
