#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

class SpriteFrame;

// A frame animation: frames with their delay in units, the seconds per unit, how often it
// plays, and whether the sprite gets its original frame back at the end.
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1.0f;
    };

    static Animation* create();
    // Every frame one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.0f,
                                             unsigned loops = 1);
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    [[nodiscard]] const std::vector<Frame>& getFrames() const { return frames; }
    void setDelayPerUnit(float seconds) { delayPerUnit = seconds; }
    [[nodiscard]] float getDelayPerUnit() const { return delayPerUnit; }
    [[nodiscard]] float getTotalDelayUnits() const;
    // Seconds of one loop.
    [[nodiscard]] float getDuration() const { return getTotalDelayUnits() * delayPerUnit; }
    void setLoops(unsigned n) { loops = n; }
    [[nodiscard]] unsigned getLoops() const { return loops; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return restoreOriginalFrame; }
    [[nodiscard]] Animation* clone() const;

private:
    std::vector<Frame> frames;
    float delayPerUnit = 0.0f;
    unsigned loops = 1;
    bool restoreOriginalFrame = false;
};

}  // namespace engine
