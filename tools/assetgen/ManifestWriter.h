#pragma once

#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/SheetPacker.h"

#include <string>
#include <vector>

// Writes "manifest.txt" beside the resources. One entry per line, fields separated by single
// spaces, lines starting with "#" are comments:
//   file <path>                    every file in the resource folder (relative path, sorted)
//   picture <path> <w> <h>         a standalone picture and its size in pixels
//   sheet <plist> <png> <w> <h>    a sprite sheet: its frame list, its picture, the picture's size
//   frame <plist> <name> <w> <h>   one frame of that sheet and the frame's size
class ManifestWriter {
public:
    static bool write(const std::string& outDir, const Catalogue& catalogue,
                      const std::vector<SheetPacker::Result>& layouts, std::string& error);
};
