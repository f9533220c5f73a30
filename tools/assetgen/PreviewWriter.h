#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Catalogue.h"

#include <memory>
#include <string>
#include <vector>

// Contact sheets for review by eye: one PNG per sprite sheet with every frame on a checkerboard,
// its name and size beneath; pictures too large for a cell are shown shrunk.
class PreviewWriter {
public:
    static bool writeSheet(const std::string& dir, const SheetEntry& sheet,
                           const std::vector<std::unique_ptr<Canvas>>& frames, std::string& error);
    static bool writePictures(const std::string& dir, const std::vector<PictureEntry>& pictures,
                              const std::vector<std::unique_ptr<Canvas>>& drawn, std::string& error);
};
