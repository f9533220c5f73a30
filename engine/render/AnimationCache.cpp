/*
 * Keeps animations under string names in one cache that is created on first use; adding under a
 * name already taken replaces the entry, and looking up or removing an unknown name changes
 * nothing.
 */
#include "engine/render/AnimationCache.h"

#include "engine/render/Animation.h"

namespace engine {

namespace {
AnimationCache* instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!instance) instance = new AnimationCache();
    return instance;
}

void AnimationCache::destroyInstance() {
    delete instance;
    // With the pointer cleared, the next getInstance builds a new, empty cache.
    instance = nullptr;
}

// Out of line: the header only declares the held type.
AnimationCache::~AnimationCache() = default;

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto found = animations.find(name);
    return found == animations.end() ? nullptr : found->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto found = animations.find(name);
    if (found == animations.end()) return;
    animations.erase(found);
}

}  // namespace engine
