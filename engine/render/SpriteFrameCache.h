#pragma once

#include "engine/base/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

// Named frames from sprite sheets: a property-list frame list "x.plist" and its picture
// "x.png" beside it. Sheets are added and removed as a whole; a frame asked for but absent is
// reported once through ResourceCheck and yields null.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();
    ~SpriteFrameCache();

    // Loads every frame of the sheet; false (reported) when the list or its picture is missing
    // or unreadable. Loading a sheet twice is harmless.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The numbers of "{x,y}" or "{{x,y},{w,h}}" in order into out; missing ones, and any that are
    // not finite, are 0.
    static void parseGeometry(const std::string& text, float* out, int count);
    // The same with an explicit picture file.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames this sheet added (frames since replaced under the same name stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Looks up without reporting a miss.
    [[nodiscard]] SpriteFrame* findSpriteFrame(const std::string& name) const;
    [[nodiscard]] size_t getSpriteFrameCount() const { return frames.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames;
    struct Sheet {
        std::string texturePath;
        std::vector<std::string> names;
    };
    std::map<std::string, Sheet> namesBySheet;  // by full plist path
};

}  // namespace engine
