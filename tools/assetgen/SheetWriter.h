#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/SheetPacker.h"

#include <memory>
#include <string>
#include <vector>

// Turns one sheet's drawn frames into "<path>.png" and the "<path>.plist" frame list.
class SheetWriter {
public:
    // frames[i] is the drawing of sheet.frames[i]. False with a message when writing failed.
    static bool write(const std::string& outDir, const SheetEntry& sheet,
                      const std::vector<std::unique_ptr<Canvas>>& frames, const SheetPacker::Result& layout,
                      std::string& error);
    static std::string plistText(const SheetEntry& sheet, const SheetPacker::Result& layout);
};
