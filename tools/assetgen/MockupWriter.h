#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Catalogue.h"

#include <memory>
#include <string>
#include <vector>

// Review aids beside the contact sheets: the menu and the hunt put together from the drawn
// pictures at the places the screens use, so sizes and colours can be judged in context.
class MockupWriter {
public:
    static bool write(const std::string& dir, const Catalogue& catalogue,
                      const std::vector<std::vector<std::unique_ptr<Canvas>>>& frames,
                      const std::vector<std::unique_ptr<Canvas>>& pictures, std::string& error);
};
