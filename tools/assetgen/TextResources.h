#pragma once

#include <string>
#include <vector>

// Copies the game's font to outDir/fonts/font_fzcyt.ttf and every string list
// (assetsDir/strings/*.plist) to the root of outDir, where the text manager looks them up by
// bare name. Appends the written files, relative to outDir, to writtenFiles in a fixed order.
bool copyTextResources(const std::string& outDir, const std::string& assetsDir, std::vector<std::string>& writtenFiles);
