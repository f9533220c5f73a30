#pragma once

#include <string>

namespace platform {

// Stores the game's screenshot in the desktop's pictures folder ($XDG_PICTURES_DIR, else
// ~/Pictures) under a new name, never over an earlier picture.
class ScreenshotSaver {
public:
    [[nodiscard]] static std::string picturesFolder();
    // Copies `source`; the stored file's path, or "" when the source is missing or the copy
    // failed.
    static std::string save(const std::string& source);
};

}  // namespace platform
