#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// The cannon: one barrel sprite at the node's origin. A touch on the field calls fire with the
// touch point; the level is the bet, multiplying the cost of a shot and the power of its nets.
class Weapon : public engine::Node {
public:
    // Builds kind 0..4 at level 0 (kind 4 loads the super-weapon sheet first).
    static Weapon* create(int kind);
    bool init(int kind);
    ~Weapon() override;

    // The base step: turns the barrel toward (x, y), charges the cost and adds it to the
    // experience, plays the firing animation (not for kind 4). False when the charge fails
    // (no-bullet sound, level back to 0).
    virtual bool fire(float x, float y);
    // Level + 1 wrapping 4 -> 0 / level - 1 wrapping 0 -> 4; both then resetWeapon().
    virtual void levelUp();
    virtual void levelDow();
    // Shows the barrel of the current level, grown back from 0, with a change flash.
    virtual void resetWeapon();
    // End of the firing animation: the resting barrel of the level again.
    virtual void fireCallback();
    virtual void setLevel(int newLevel);

    [[nodiscard]] int getLevel() const { return level; }
    [[nodiscard]] int getKind() const { return kind; }
    [[nodiscard]] int64_t getLastFireTime() const { return lastFireTime; }
    [[nodiscard]] engine::Sprite* getBarrel() const { return barrel; }
    // Gold one touch costs at the current kind and level.
    [[nodiscard]] int getCost() const;
    // A point of the barrel, relative to its anchor (its centre), in world coordinates.
    [[nodiscard]] engine::Vec2 barrelPointToWorld(const engine::Vec2& barrelPoint) const;
    // The tip of the turned barrel: its point (0, half height) in world coordinates.
    [[nodiscard]] engine::Vec2 getMuzzle() const;

    int32_t kind = 0;

protected:
    // The turn that starts every shot: the barrel turns toward (x, y), only into the upper half.
    void turnToward(float x, float y);
    // After the turn: the price paid (no gold, no shot), the experience, the firing animation.
    bool chargeAndAnimate();
    void playFiringAnimation();
    void setBarrelFrame();

    engine::RefPtr<engine::Sprite> barrel;
    int32_t level = 0;
    int64_t lastFireTime = 0;
};
