/*
 * Builds frame animations, copies them and adds up their length in delay units. Both factories go
 * through initWithSpriteFrames, which fills the list through addSpriteFrame, so null frames are
 * skipped in one place.
 */
#include "engine/render/Animation.h"

#include "engine/render/SpriteFrame.h"

namespace engine {

Animation* Animation::create() { return createWithSpriteFrames({}, 0.0f, 1); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createAutoreleased<Animation>(&Animation::initWithSpriteFrames, frames, delayPerUnit, loops);
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& list, float delay, unsigned n) {
    for (SpriteFrame* f : list) addSpriteFrame(f, 1.0f);
    delayPerUnit = delay;
    loops = n;
    return true;
}

// Out of line: the header only declares the held type.
Animation::~Animation() = default;

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) return;
    frames.push_back({frame, delayUnits});
}

// Units of 1, 2 and 0.5 give 3.5; at 0.1 seconds per unit getDuration then returns 0.35. No frames
// give 0.
float Animation::getTotalDelayUnits() const {
    float total = 0.0f;
    for (const Frame& f : frames) total += f.delayUnits;
    return total;
}

// The copy has its own frame list but shares the SpriteFrame objects with this one.
Animation* Animation::clone() const {
    Animation* copy = create();
    for (const Frame& f : frames) copy->addSpriteFrame(f.spriteFrame, f.delayUnits);
    copy->delayPerUnit = delayPerUnit;
    copy->loops = loops;
    copy->restoreOriginalFrame = restoreOriginalFrame;
    return copy;
}

}  // namespace engine
