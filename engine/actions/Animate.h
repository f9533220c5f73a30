#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

class Animation;
class SpriteFrame;

// Shows an animation's frames on a sprite, each for its delay, as many loops as the animation
// says. At the end the sprite keeps the last frame, or gets back the frame it had at the start
// when the animation asks to restore it.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;

    [[nodiscard]] Animation* getAnimation() const { return animation; }
    [[nodiscard]] Animate* clone() const override;
    // The frames in the opposite order.
    [[nodiscard]] Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Index of the frame shown, -1 before the first.
    [[nodiscard]] int getCurrentFrameIndex() const { return shownFrame; }

private:
    RefPtr<Animation> animation;
    RefPtr<SpriteFrame> originalFrame;
    std::vector<float> splitTimes;  // start of each frame as a share of one loop
    int shownFrame = -1;
    int shownLoop = -1;
};

}  // namespace engine
