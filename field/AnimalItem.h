#pragma once

#include "field/BirdKinds.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <vector>

namespace engine {
class ParticleSystemQuad;
class Sprite;
class SpriteFrame;
}  // namespace engine

// One bird on the field: its animated sprite, one step of flight per field tick, its own catch
// decision, the catch animation and the reward paid through the game scene.
class AnimalItem : public engine::Node {
public:
    // Tags of the burning and frozen emitters on the bird node.
    static constexpr int FIRE_EMITTER_TAG = 65297;
    static constexpr int ICE_EMITTER_TAG = 65298;

    // A bird of `kind` (0..19); its animation cycle starts after `delay` seconds.
    static AnimalItem* create(int kind, float delay);
    bool init(int kind, float delay);
    ~AnimalItem() override;

    void initMoveArgs(MOVE_WAY way, float x, float y, float speed);
    // Degrees counter-clockwise from +x; the node turns to 90 - angle.
    void setAngle(float angle);
    // Stores the curve and its length, taken as the length of the control polygon.
    void setBirdBezierArgs(const _birdBezierConfig& config);
    // Replaces the speed profile with `count` ranges, started from the first.
    void runSpeedActions(int count, const _birdSpeedRange* ranges);
    void runSpeedAction(const _birdSpeedRange& range);
    // A wandering bird stops drifting and flies straight on.
    void letAnimalStraightMove();

    // One tick of flight.
    virtual void move();
    // Outside the circle around (cx, cy); an axis bird counts only its moving axis and is never
    // outside while approaching the centre.
    [[nodiscard]] bool isOutofScene(float cx, float cy, float radius) const;

    [[nodiscard]] bool isAnimalDead() const { return isDead; }
    [[nodiscard]] bool isCanRemove() const { return canRemove; }
    // The sprite's unscaled content size: the bird's hit box.
    [[nodiscard]] engine::Size getAnimalSize() const;

    // The catch decision for one net of the given power.
    void catchByNet(float power);
    // Starts the catch; with `noRewardFlag` the bird pays and counts nothing.
    void catchAction(bool noRewardFlag);
    void catchEndCallback();

    void iceAttack();
    void fireAttack();
    // Once a second while burning or frozen: ends effects older than 15 s.
    void logiceLoop(float dt);

    // Animation cycle of the sprite: rest, then glide or flap by chance, and again.
    void nextAction();
    void flyAction();
    void volplaneAction();

    // Heading in [0, 360) of a step (dx, dy); a step with dy = 0 counts as horizontal.
    [[nodiscard]] static float headingOfStep(float dx, float dy);
    // The catch chance's factor for the player's gold: richer players catch less.
    [[nodiscard]] static double goldFactor(unsigned gold);
    // Chance that a net of `power` catches a bird of this hardness; frozen or burning birds
    // (`weakened`) are easier.
    [[nodiscard]] static double catchChance(float power, float hardness, bool weakened, unsigned gold);
    // Coins a net of `power` knocks out of the treasure bird: how many drops, and the gold of each.
    struct TreasureDrops {
        int count;
        int worth;
    };
    [[nodiscard]] static TreasureDrops treasureDrops(float power);

    [[nodiscard]] int getKind() const { return kind; }
    [[nodiscard]] MOVE_WAY getMoveWay() const { return moveWay; }
    [[nodiscard]] float getAngle() const { return angle; }
    [[nodiscard]] float getSpeed() const { return speed; }
    [[nodiscard]] float getHardness() const { return hardness; }
    [[nodiscard]] int getWanderCounter() const { return wanderCounter; }
    [[nodiscard]] const _birdBezierConfig& getBezierConfig() const { return bezier; }
    [[nodiscard]] float getPathLength() const { return pathLength; }
    [[nodiscard]] engine::Sprite* getSprite() const { return sprite; }

    int32_t kind = 0;
    bool isBurning = false;
    bool isFrozen = false;
    int32_t hasEntered = 0;

private:
    void startLogicTimer();
    void addEmitter(engine::ParticleSystemQuad* emitter, int tag);

    engine::RefPtr<engine::Sprite> sprite;
    engine::RefPtr<engine::SpriteFrame> restingFrame;
    MOVE_WAY moveWay = MOVE_WAY_ANGLE;
    int32_t wanderCounter = 0;
    float angle = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    float speed = 10.0f;
    float speedClock = 0.0f;
    _birdBezierConfig bezier;
    float pathLength = 0.0f;
    float travelled = 0.0f;
    bool speedRampActive = false;
    bool isDead = false;
    bool canRemove = false;
    float hardness = 0.0f;
    int64_t fireStartTime = 0;
    int64_t iceStartTime = 0;
    bool logicScheduled = false;
    bool noWander = false;
    bool noReward = false;
    int64_t lastHitTime = 0;
    std::vector<_birdSpeedRange> speedSegments;
    int32_t speedIndex = 0;
};
