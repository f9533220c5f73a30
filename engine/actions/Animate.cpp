/*
 * Turns progress over the whole run into a loop number and a position within that loop, then picks
 * the frame whose start was reached last. The starts are computed once in init as shares of a
 * loop, so update needs no delays. The sprite is touched only when the frame or loop changes.
 */
#include "engine/actions/Animate.h"

#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* a) {
    if (!a) return false;
    animation = a;
    splitTimes.clear();
    float total = a->getTotalDelayUnits();
    float accumulated = 0.0f;
    for (const Animation::Frame& f : a->getFrames()) {
        // With delays 1, 1 and 2 and a total of 4, the starts are 0, 0.25 and 0.5. A zero total
        // puts every start at 0.
        splitTimes.push_back(total > 0.0f ? accumulated / total : 0.0f);
        accumulated += f.delayUnits;
    }
    // A loop count of 0 plays once, here and in update.
    return initWithDuration(a->getDuration() * static_cast<float>(std::max(1u, a->getLoops())));
}

// Out of line: the header only declares the animation and frame types.
Animate::~Animate() = default;

Animate* Animate::clone() const { return create(animation->clone()); }

Animate* Animate::reverse() const {
    Animation* reversed = Animation::create();
    const auto& frames = animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addSpriteFrame(it->spriteFrame, it->delayUnits);
    reversed->setDelayPerUnit(animation->getDelayPerUnit());
    reversed->setLoops(animation->getLoops());
    reversed->setRestoreOriginalFrame(animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No real index is -1, so the first update always sets a frame.
    shownFrame = -1;
    shownLoop = -1;
    originalFrame = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(t)) originalFrame = sprite->getSpriteFrame();
}

void Animate::stop() {
    // The frame is put back before the base stop, which detaches the target.
    if (animation->getRestoreOriginalFrame() && originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(target)) sprite->setSpriteFrame(originalFrame);
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    const auto& frames = animation->getFrames();
    if (!sprite || frames.empty()) return;
    unsigned loops = std::max(1u, animation->getLoops());
    // With 2 loops, t = 0.625 scales to 1.25: loop 1, a quarter of the way through.
    float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(loops);
    int loop = static_cast<int>(std::floor(scaled));
    float within = scaled - static_cast<float>(loop);
    if (loop >= static_cast<int>(loops)) {  // the very end: the last frame of the last loop
        loop = static_cast<int>(loops) - 1;
        within = 1.0f;
    }
    int index = 0;
    for (size_t i = 0; i < splitTimes.size(); ++i) {
        // The last start not after the position wins, so among frames with equal starts the later
        // one is shown.
        if (splitTimes[i] <= within) index = static_cast<int>(i);
    }
    if (index == shownFrame && loop == shownLoop) return;
    shownFrame = index;
    shownLoop = loop;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index)].spriteFrame);
}

}  // namespace engine
