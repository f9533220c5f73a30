#pragma once

namespace engine {
class Animation;
}

// Frame animations from numbered pictures: name_0.png .. name_<count-1>.png, each shown for
// `delay` seconds, played once. The result is autoreleased; run it with an animate action.
class QMAnimationManager {
public:
    // Frames from the sprite-frame cache (their sheet must be loaded).
    static engine::Animation* getAnimationByName(const char* name, int count, float delay);
    // Frames from whole picture files, each loaded as its own texture.
    static engine::Animation* getAnimationByNameFromPic(const char* name, int count, float delay);
    // "coin_3.png" -> the frames coin_0.png .. coin_<count-1>.png.
    static engine::Animation* getAnimationByFirstFrameName(const char* firstFrame, int count, float delay);
};
