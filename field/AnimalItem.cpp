/*
 * Runs a single bird through flight, net hits, burning and freezing, and its reward. Three clocks
 * drive it: the sprite's action chain loops through nextAction, move() takes one flight step per
 * call, and logiceLoop checks the effects once a second. They meet in shared flags: isFrozen halts
 * move(), and a frozen or burning bird is easier to catch in catchByNet. The bird does not remove
 * itself; it sets canRemove at the end of its curve or catch animation. initMoveArgs, and
 * setBirdBezierArgs for a curve, belong before the first move().
 */
#include "field/AnimalItem.h"

#include "field/FieldRandom.h"
#include "field/GameScene.h"
#include "field/ParticleCrazy.h"
#include "field/ParticleSlow.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Speed ramps advance by this much per move() call, whatever time really passed, so their
// durations are in seconds only at 20 calls a second.
constexpr float TICK_SECONDS = 0.05f;
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
// Compared with `>`, so an effect ends at an age of 15000 ms or more, at the next one-second
// check.
constexpr int64_t EFFECT_MS = 14999;

// A frame animation of `count` frames, or a plain wait of the same length when the frames are
// missing, so the cycle keeps its timing (and never spins) without pictures.
engine::FiniteTimeAction* frameAction(const char* name, int count, float delay) {
    if (engine::Animation* animation = QMAnimationManager::getAnimationByName(name, count, delay)) {
        if (!animation->getFrames().empty()) return engine::Animate::create(animation);
    }
    return engine::DelayTime::create(static_cast<float>(count) * delay);
}

}  // namespace

AnimalItem* AnimalItem::create(int kind, float delay) { return engine::createAutoreleased<AnimalItem>(kind, delay); }

bool AnimalItem::init(int kindIndex, float delay) {
    // The range check comes first because `kind` indexes BIRD_KINDS from here on.
    if (kindIndex < 0 || kindIndex >= BIRD_KIND_COUNT || !Node::init()) return false;
    kind = kindIndex;
    hardness = static_cast<float>(BIRD_KINDS[kind].value);
    char frameName[64];
    std::snprintf(frameName, sizeof frameName, "bird_%d_0_0.png", kind);
    restingFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // Without a resting frame an empty sprite is used, so the action chain still has a node to run
    // on.
    sprite = restingFrame ? engine::Sprite::createWithSpriteFrame(restingFrame) : engine::Sprite::create();
    if (!sprite) return false;
    addChild(sprite);
    sprite->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] { nextAction(); })));
    return true;
}

AnimalItem::~AnimalItem() = default;

// Each glide or flap ends by calling this again, so the cycle runs until catchAction stops the
// sprite's actions. A draw below 500 glides, the others flap.
void AnimalItem::nextAction() {
    if (restingFrame) sprite->setSpriteFrame(restingFrame);
    if (fieldDraw(1000) < 500) {
        volplaneAction();
    } else {
        flyAction();
    }
}

// The flap is followed by a 0.2 s rest: with 8 frames, 0.8 s of flapping and 1.0 s until the next
// choice.
void AnimalItem::flyAction() {
    sprite->stopAllActions();
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, "bird_%d_0", kind);
    sprite->runAction(engine::Sequence::create(frameAction(frameName, BIRD_KINDS[kind].flyFrames, 0.1f),
                                               engine::DelayTime::create(0.2f),
                                               engine::CallFunc::create([this] { nextAction(); })));
}

void AnimalItem::volplaneAction() {
    sprite->stopAllActions();
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, "bird_%d_1", kind);
    sprite->runAction(engine::Sequence::create(frameAction(frameName, BIRD_KINDS[kind].glideFrames, 0.1f),
                                               engine::CallFunc::create([this] { nextAction(); })));
}

// Resets position and travelled length but not the angle or a speed profile; an active profile
// overwrites `newSpeed` on the next move().
void AnimalItem::initMoveArgs(MOVE_WAY way, float px, float py, float newSpeed) {
    moveWay = way;
    x = px;
    y = py;
    previousX = px;
    previousY = py;
    setPosition(px, py);
    speed = newSpeed;
    travelled = 0.0f;
}

void AnimalItem::setAngle(float newAngle) {
    angle = newAngle;
    setRotation(90.0f - angle);
}

void AnimalItem::setBirdBezierArgs(const _birdBezierConfig& config) {
    bezier = config;
    // The control polygon is never shorter than the curve. For (0,0), (0,100), (100,100), (100,0)
    // it is 300, so at speed 10 the curve parameter grows by 1/30 per tick.
    pathLength = config.start.distance(config.control1) + config.control1.distance(config.control2) +
                 config.control2.distance(config.end);
}

void AnimalItem::runSpeedActions(int count, const _birdSpeedRange* ranges) {
    // The ranges are copied, so the caller's array may go away. A count of zero or less leaves no
    // profile, and the current speed stays.
    speedSegments.assign(ranges, ranges + (count > 0 ? count : 0));
    speedIndex = 0;
    speedClock = 0.0f;
    speedRampActive = !speedSegments.empty();
}

void AnimalItem::runSpeedAction(const _birdSpeedRange& range) { runSpeedActions(1, &range); }

void AnimalItem::letAnimalStraightMove() { noWander = true; }

float AnimalItem::headingOfStep(float dx, float dy) {
    // The zero cases come first, as dy / dx must not divide by zero. The arctangent covers only
    // -90 to 90 degrees, so the quadrant is added below: (-1, 1) gives -45 + 180 = 135, and (1,
    // -1) gives -45 + 360 = 315.
    if (dy == 0.0f) return dx > 0.0f ? 0.0f : 180.0f;
    if (dx == 0.0f) return dy > 0.0f ? 90.0f : 270.0f;
    float a = std::atan(dy / dx) / DEG;
    if (dx < 0.0f) {
        a += 180.0f;
    } else if (dy < 0.0f) {
        a += 360.0f;
    }
    return a;
}

void AnimalItem::move() {
    // A frozen bird stands still and keeps its rotation.
    if (isFrozen) return;

    if (speedRampActive) {
        // A copy, because the index may move on below while this tick's speed still comes from
        // this segment.
        const _birdSpeedRange s = speedSegments[static_cast<size_t>(speedIndex)];
        // The speed uses the clock from before the step, so a segment begins exactly at `from`.
        // From 4 to 8 over 0.1 s gives 4, then 6, and then the next segment starts.
        float c = speedClock;
        speedClock = c + TICK_SECONDS;
        if (!(s.duration > speedClock)) {
            ++speedIndex;
            speedClock = 0.0f;
            if (speedIndex >= static_cast<int32_t>(speedSegments.size())) speedRampActive = false;
        }
        // A segment without length jumps to its end speed instead of dividing by zero.
        speed = s.duration > 0.0f ? s.from + (s.to - s.from) / s.duration * c : s.to;
    }

    switch (moveWay) {
        case MOVE_WAY_AXIS:
            // The comparisons are exact: an angle other than 0, 90 or 180 flies down, as 270 does.
            if (angle == 0.0f) {
                x += speed;
            } else if (angle == 90.0f) {
                y += speed;
            } else if (angle == 180.0f) {
                x -= speed;
            } else {
                y -= speed;
            }
            break;
        case MOVE_WAY_WANDER:
            // The counter drifts up or down by chance and only its sign steers: 3 degrees per tick
            // to one side, or straight on at zero. Past 9 either way it returns to zero, after
            // this tick's turn.
            if (!noWander) {
                int r = fieldDraw(1000);
                if (r < 300) {
                    ++wanderCounter;
                } else if (r > 700) {
                    --wanderCounter;
                }
                if (wanderCounter > 0) {
                    angle += 3.0f;
                } else if (wanderCounter < 0) {
                    angle -= 3.0f;
                }
            }
            x += std::cos(angle * DEG) * speed;
            y += std::sin(angle * DEG) * speed;
            if (wanderCounter > 9 || wanderCounter < -9) wanderCounter = 0;
            break;
        case MOVE_WAY_BEZIER: {
            travelled += speed;
            // A curve without length is over at once.
            float t = pathLength > 0.0f ? travelled / pathLength : 2.0f;
            // The bird still takes its position for this tick; the flag only marks it for removal.
            if (t > 1.0f) canRemove = true;
            // Kept before x and y are overwritten, since the heading is that of the step between
            // the two points.
            previousX = x;
            previousY = y;
            float s = 1.0f - t;
            // The cubic Bezier weights sum to 1, so a curve whose points all coincide stays on
            // that point even with t = 2.
            float b0 = s * s * s, b1 = 3.0f * t * s * s, b2 = 3.0f * t * t * s, b3 = t * t * t;
            x = b0 * bezier.start.x + b1 * bezier.control1.x + b2 * bezier.control2.x + b3 * bezier.end.x;
            y = b0 * bezier.start.y + b1 * bezier.control1.y + b2 * bezier.control2.y + b3 * bezier.end.y;
            angle = headingOfStep(x - previousX, y - previousY);
            break;
        }
        case MOVE_WAY_ANGLE:
        default:
            x += std::cos(angle * DEG) * speed;
            y += std::sin(angle * DEG) * speed;
            break;
    }
    setRotation(90.0f - angle);
    setPosition(x, y);
}

bool AnimalItem::isOutofScene(float cx, float cy, float radius) const {
    float limit = (radius + 1.0f) * (radius + 1.0f);
    if (moveWay != MOVE_WAY_AXIS) return (cx - x) * (cx - x) + (cy - y) * (cy - y) > limit;
    bool horizontal = angle == 0.0f || angle == 180.0f;
    float d = horizontal ? cx - x : cy - y;
    // The signed distance to the centre after one more step; if it shrinks, the bird is still
    // coming in. At angle 0 and speed 10, a bird 600 left of the centre goes to 590 and counts as
    // inside, however small the radius.
    float next = (angle == 0.0f || angle == 90.0f) ? d - speed : d + speed;
    if (next * next < d * d) return false;  // still approaching the centre
    return d * d > limit;
}

engine::Size AnimalItem::getAnimalSize() const { return sprite->getContentSize(); }

void AnimalItem::catchByNet(float power) {
    const int64_t now = QMTools::qmGetMillisecond();
    const float value = static_cast<float>(BIRD_KINDS[kind].value);
    // The first hit, or one more than 2 s after the last, meets the full hardness; quicker hits
    // wear it down further.
    if (lastHitTime == 0 || now > lastHitTime + 2000) {
        hardness = value;
    } else {
        // Power 10 leaves 90 percent of the hardness, power 20 leaves 81 percent.
        hardness *= std::pow(0.9f, power / 10.0f);
        int64_t n = (now - lastHitTime) / 500;
        // A pause of 1000 to 1499 ms gives back a factor of 1.1, one of 1500 to 1999 ms gives
        // 1.21.
        if (n == 2 || n == 3) {
            for (int64_t i = 0; i < n - 1; ++i) hardness *= 1.1f;
        }
    }
    // Recovery can outweigh a weak hit: power 1 takes about 1 percent, so a factor of 1.21 would
    // pass the kind's value.
    if (hardness > value) hardness = value;
    lastHitTime = now;

    const double u = fieldUniform();
    if (catchChance(power, hardness, isFrozen || isBurning, GameData::shareData()->gold.getValue()) > u) {
        catchAction(false);
    }

    // The treasure bird throws coins at every net, caught or not.
    if (kind == TREASURE_KIND) {
        const TreasureDrops drops = treasureDrops(power);
        for (int i = 0; i < drops.count; ++i) {
            int ox = fieldDraw(1000) % 160 - 80;
            int oy = fieldDraw(1000) % 160 - 80;
            if (GameScene* scene = GameScene::getSharedScene()) {
                scene->addFlyCoin(drops.worth,
                                  getPosition() + engine::Vec2(static_cast<float>(ox), static_cast<float>(oy)));
            }
        }
    }
}

// Power 10 against hardness 20 gives 0.5 * 0.3 = 0.15, or 0.225 when weakened; with 60000 gold the
// latter drops to 0.1575. The result is not capped at 1. Freezing and burning together count once.
double AnimalItem::catchChance(float power, float hardnessNow, bool weakened, unsigned gold) {
    double p = static_cast<double>(power) / static_cast<double>(hardnessNow) * 0.3;
    if (weakened) p *= 1.5;
    return p * goldFactor(gold);
}

// Up to 19 coins fall singly; from 20 on there are 20 drops of equal worth and the remainder is
// lost. Power 3 gives 15 drops of 1, power 10 gives 20 drops of 2.
AnimalItem::TreasureDrops AnimalItem::treasureDrops(float power) {
    const int n = static_cast<int>(power * 5.0f);
    if (n < 1) return {0, 0};
    return n < 20 ? TreasureDrops{n, 1} : TreasureDrops{20, n / 20};
}

double AnimalItem::goldFactor(unsigned gold) {
    // Checked from the highest limit down, and the limits are exclusive: 10000 gold still gives
    // 1.0, 10001 gives 0.9.
    if (gold > 500000) return 0.4;
    if (gold > 200000) return 0.5;
    if (gold > 50000) return 0.7;
    if (gold > 10000) return 0.9;
    return 1.0;
}

void AnimalItem::catchAction(bool noRewardFlag) {
    // A bird is caught once; a second catch would restart its animation for nothing.
    if (isDead) return;
    // Stored because the reward is decided only in catchEndCallback, after two rounds of 4 frames
    // at 0.15 s, or 1.2 s.
    noReward = noRewardFlag;
    sprite->stopAllActions();
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, "bird_%d_1", kind);
    sprite->runAction(engine::Sequence::create(engine::Repeat::create(frameAction(frameName, 4, 0.15f), 2),
                                               engine::CallFunc::create([this] { catchEndCallback(); })));
    isDead = true;
}

void AnimalItem::catchEndCallback() {
    // Set before the early return, so a bird without reward can be removed too.
    canRemove = true;
    if (noReward) return;
    const int value = BIRD_KINDS[kind].value;
    if (GameScene* scene = GameScene::getSharedScene()) {
        scene->addFlyCoin(value, getPosition());
        if (kind == GOLDEN_EGG_KIND) scene->addFlyEgg(getPosition());
    }
    // The catch is counted even when there is no scene to show coins; dataChanged() follows once
    // both counters are updated.
    GameData* data = GameData::shareData();
    data->caughtTotal = GameData::saturatingAdd(data->caughtTotal, 1);
    int32_t& ofKind = data->caughtByKind[static_cast<size_t>(kind)];
    ofKind = GameData::saturatingAdd(ofKind, 1);
    data->dataChanged();
}

// A repeated attack renews the start time, so the effect runs its full length again from the
// latest hit.
void AnimalItem::fireAttack() {
    if (!getChildByTag(FIRE_EMITTER_TAG)) addEmitter(ParticleCrazy::create(), FIRE_EMITTER_TAG);
    fireStartTime = QMTools::qmGetMillisecond();
    isBurning = true;
    startLogicTimer();
}

void AnimalItem::iceAttack() {
    if (!getChildByTag(ICE_EMITTER_TAG)) addEmitter(ParticleSlow::create(), ICE_EMITTER_TAG);
    iceStartTime = QMTools::qmGetMillisecond();
    isFrozen = true;
    startLogicTimer();
}

// One emitter per effect: a repeated attack restarts the clock and keeps the flames it has.
void AnimalItem::addEmitter(engine::ParticleSystemQuad* emitter, int emitterTag) {
    if (!emitter) return;
    emitter->setTexture(engine::TextureCache::getInstance()->addImage("comm_res/fire.png"));
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPositionType(engine::ParticleSystemQuad::PositionType::FREE);
    const engine::Size size = getAnimalSize();
    emitter->setPosVar(engine::Vec2(size.width / 3.0f, size.height / 3.0f));
    addChild(emitter, 0, emitterTag);
}

// Both effects share one timer, and the flag keeps a second attack from scheduling it again.
void AnimalItem::startLogicTimer() {
    if (logicScheduled) return;
    schedule(&AnimalItem::logiceLoop, 1.0f);
    logicScheduled = true;
}

void AnimalItem::logiceLoop(float) {
    const int64_t now = QMTools::qmGetMillisecond();
    if (isBurning && now - fireStartTime > EFFECT_MS) {
        isBurning = false;
        while (getChildByTag(FIRE_EMITTER_TAG)) removeChildByTag(FIRE_EMITTER_TAG);
    }
    if (isFrozen && now - iceStartTime > EFFECT_MS) {
        isFrozen = false;
        while (getChildByTag(ICE_EMITTER_TAG)) removeChildByTag(ICE_EMITTER_TAG);
    }
    // The effects expire separately, so the timer stops only when both are over. Clearing the flag
    // lets the next attack start it again.
    if (!isBurning && !isFrozen) {
        unschedule(&AnimalItem::logiceLoop);
        logicScheduled = false;
    }
}
