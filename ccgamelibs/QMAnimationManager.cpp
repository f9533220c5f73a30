/*
 * Builds numbered picture names, turns each into a sprite frame and appends those found to a new
 * animation in number order. One builder asks the shared frame cache and another creates frames
 * from files, while the third only derives a name prefix and hands over to the cache one. A null
 * name or a count of zero or less gives an animation without frames, not a null result.
 */
#include "ccgamelibs/QMAnimationManager.h"

#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

#include <string>

namespace {

// Names are built by concatenation, so a prefix of any length and with any characters is safe.
std::string frameName(const char* name, int index) { return std::string(name) + "_" + std::to_string(index) + ".png"; }

}  // namespace

engine::Animation* QMAnimationManager::getAnimationByName(const char* name, int count, float delay) {
    engine::Animation* animation = engine::Animation::create();
    animation->setDelayPerUnit(delay);
    animation->setLoops(1);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < count && name; ++i) {
        std::string frame = frameName(name, i);
        // A frame that is not loaded is reported by the cache and left out.
        if (engine::SpriteFrame* sprite = cache->getSpriteFrameByName(frame)) animation->addSpriteFrame(sprite);
    }
    return animation;
}

engine::Animation* QMAnimationManager::getAnimationByNameFromPic(const char* name, int count, float delay) {
    engine::Animation* animation = engine::Animation::create();
    animation->setDelayPerUnit(delay);
    animation->setLoops(1);
    animation->setRestoreOriginalFrame(false);
    for (int i = 0; i < count && name; ++i) {
        // A picture that yields no frame is skipped, so the animation can hold fewer than count
        // frames.
        if (engine::SpriteFrame* sprite = engine::SpriteFrame::create(frameName(name, i)))
            animation->addSpriteFrame(sprite);
    }
    return animation;
}

engine::Animation* QMAnimationManager::getAnimationByFirstFrameName(const char* firstFrame, int count, float delay) {
    std::string prefix = firstFrame ? firstFrame : "";
    // Cutting at the last underscore keeps earlier ones: gold_coin_3.png becomes gold_coin.
    // Without an underscore the whole name stays as the prefix, so coin.png leads to
    // coin.png_0.png.
    size_t cut = prefix.rfind('_');
    if (cut != std::string::npos) prefix.resize(cut);
    return getAnimationByName(prefix.c_str(), count, delay);
}
