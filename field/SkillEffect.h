#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <vector>

class AnimalItem;

// An ice ball (kind 1) or fire ball (kind 2) at an aimed point: attackMonster freezes or burns
// the birds within its radius at once; the picture follows after the delay, animates, fades in
// 2 s and leaves the effect finished (invisible, kept until the field goes).
class SkillEffect : public engine::Node {
public:
    static SkillEffect* create(int kind, int x, int y, float delay, float frameFactor);
    bool init(int kind, int x, int y, float delay, float frameFactor);
    // Releases the kind's picture from the texture cache.
    ~SkillEffect() override;

    // Birds whose truncated distance from the centre is below the radius are attacked; a spent
    // effect attacks nothing.
    void attackMonster(const std::vector<AnimalItem*>& birds);
    void startEffect();
    void skillEffectEndCallback();
    [[nodiscard]] int getEffectRange() const { return effectRange; }

    bool finished = false;
    int32_t kind = 0;
    bool spent = false;
    int32_t effectRange = 0;
    int32_t x = 0;
    int32_t y = 0;
    float frameFactor = 1.0f;

private:
    // Only the initialiser with arguments is public: a bare init() would leave the node half set up.
    using engine::Node::init;
};
