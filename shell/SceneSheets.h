#pragma once

#include <string>

// Loading and releasing the sprite sheets and pictures of a scene. A sheet "x" is the frame
// list "x.plist" with its picture "x.png"; releasing what was never loaded is harmless.
class SceneSheets {
public:
    // Adds the sheet's frames (and its picture) to the caches.
    static bool load(const std::string& plist);
    // Removes the picture "base.png" from the texture cache and the frames of "base.plist".
    static void releaseSheet(const std::string& base);
    static void releasePicture(const std::string& file);
    static void releaseFrames(const std::string& plist);
};
