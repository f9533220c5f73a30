/*
 * Turns a touch into a shot: the barrel is rotated toward the point, the price is taken from the
 * shared GameData and credited as experience, and a tagged animation runs on the barrel sprite.
 * Kind and level together select both the price and the picture name, so the level changes here
 * are each followed by resetWeapon, which brings the sprite back in line.
 */
#include "field/Weapon.h"

#include "field/ParticleChangeWeapon.h"
#include "field/ParticleParams.h"
#include "field/WeaponTable.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTools.h"
#include "progression/GameData.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <numbers>

namespace {
// Marks the firing action on the barrel, so that a new shot or a reset can stop the one still
// running.
constexpr int FIRING_ACTION_TAG = 4401;
constexpr int FIRING_FRAMES = 2;
}  // namespace

Weapon* Weapon::create(int kind) { return engine::createAutoreleased<Weapon>(kind); }

bool Weapon::init(int weaponKind) {
    if (!Node::init()) return false;
    kind = weaponKind;
    level = 0;
    if (kind == WeaponTable::SUPER_KIND) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/super_weapon.plist");
    }
    engine::Sprite* sprite =
        engine::Sprite::createWithSpriteFrameName(QMTools::getFormattedString("weapon_%d_%d_0.png", kind, level));
    // Init fails without the picture, because the other methods use barrel unchecked.
    if (!sprite) return false;
    barrel = sprite;
    addChild(barrel);
    return true;
}

Weapon::~Weapon() = default;

int Weapon::getCost() const { return WeaponTable::cost(kind, level); }

engine::Vec2 Weapon::barrelPointToWorld(const engine::Vec2& barrelPoint) const {
    return barrel->convertToWorldSpaceAR(barrelPoint);
}

engine::Vec2 Weapon::getMuzzle() const {
    return barrelPointToWorld(engine::Vec2{0.0f, barrel->getContentSize().height / 2.0f});
}

void Weapon::turnToward(float x, float y) {
    const engine::Vec2& origin = getPosition();
    // Float division as the touch arrives: exactly above gives +inf and so a heading of 90.
    float slope = (y - origin.y) / (x - origin.x);
    double heading = std::atan(static_cast<double>(slope)) * 180.0 / std::numbers::pi;
    // A touch on the pivot itself has no direction: the barrel keeps its rotation.
    if (std::isnan(heading)) return;
    // A touch level with the pivot on its left gives a heading of -0, which points left too.
    bool rightHalf = heading > 0.0 || (heading == 0.0 && !std::signbit(heading));
    // Rotation counts clockwise from straight up. A touch up and to the right at slope 1 has
    // heading 45 and rotation 45; one up and to the left at slope -1 has heading -45, lifted to
    // 135, and so rotation -45. A touch below the pivot has the same slope as the point opposite
    // it, and the barrel turns to that upper point.
    barrel->setRotation(static_cast<float>(rightHalf ? 90.0 - heading : 90.0 - (heading + 180.0)));
}

bool Weapon::fire(float x, float y) {
    turnToward(x, y);
    return chargeAndAnimate();
}

bool Weapon::chargeAndAnimate() {
    GameData* data = GameData::shareData();
    int price = getCost();
    if (!data->reduceMoney(price)) {
        QMSoundEngine::playGameEffect("sound/effect_no_bullet.wav");
        // Level 0 is the cheapest shot of kinds 0..3: kind 2 costs 15 at level 4 and 3 at level 0.
        if (level > 0) {
            level = 0;
            resetWeapon();
        }
        return false;
    }
    // The price is also the experience gained: kind 3 at level 4 adds 20. dataChanged comes after
    // the addition, so what it triggers reads the new experience.
    data->experience = GameData::saturatingAdd(data->experience, price);
    data->dataChanged();
    if (kind == WeaponTable::SUPER_KIND) return true;
    playFiringAnimation();
    return true;
}

void Weapon::playFiringAnimation() {
    engine::Animation* animation = QMAnimationManager::getAnimationByName(
        QMTools::getFormattedString("weapon_%d_%d", kind, level).c_str(), FIRING_FRAMES, 0.1f);
    // A shot fired during the animation replaces it. Without this stop the earlier fireCallback
    // would put the resting frame back in the middle of the new animation.
    barrel->stopActionByTag(FIRING_ACTION_TAG);
    // With no animation the callback alone is run as the action, so fireCallback is reached on
    // both paths.
    engine::Action* sequence =
        animation ? static_cast<engine::Action*>(engine::Sequence::create(
                        engine::Animate::create(animation), engine::CallFunc::create([this] { fireCallback(); })))
                  : static_cast<engine::Action*>(engine::CallFunc::create([this] { fireCallback(); }));
    sequence->setTag(FIRING_ACTION_TAG);
    barrel->runAction(sequence);
}

void Weapon::setBarrelFrame() {
    barrel->setSpriteFrame(QMTools::getFormattedString("weapon_%d_%d_0.png", kind, level));
}

void Weapon::levelUp() {
    level = level >= WeaponTable::LEVEL_COUNT - 1 ? 0 : level + 1;
    resetWeapon();
}

void Weapon::levelDow() {
    level = level <= 0 ? WeaponTable::LEVEL_COUNT - 1 : level - 1;
    resetWeapon();
}

// Clamps where levelUp and levelDow wrap: 7 gives 4 and -2 gives 0. The barrel is reset even when
// the level stays the same.
void Weapon::setLevel(int newLevel) {
    // Levels outside the table have no barrel pictures and would fire for free.
    level = newLevel < 0 ? 0 : (newLevel >= WeaponTable::LEVEL_COUNT ? WeaponTable::LEVEL_COUNT - 1 : newLevel);
    resetWeapon();
}

void Weapon::resetWeapon() {
    // Stopped before the frame is set, or the rest of a firing animation would draw over the new
    // level's picture.
    barrel->stopActionByTag(FIRING_ACTION_TAG);
    setBarrelFrame();
    barrel->setScale(0.0f);
    barrel->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.0f)));

    // The flash hangs on the weapon node, not on the barrel, so it is not scaled along with the
    // barrel's growth from 0.
    if (auto* flash = createBurst<ParticleChangeWeapon>("comm_res/star3.png", engine::Vec2{0.0f, 0.0f}))
        addChild(flash);
}

void Weapon::fireCallback() { setBarrelFrame(); }
