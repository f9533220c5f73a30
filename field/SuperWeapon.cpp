/*
 * Runs the charged beam cannon. An accepted touch goes through the base class for turning and
 * payment, then a charge picture plays on the barrel, and its last action calls fireCallback,
 * which asks the scene for the beam. In once-only mode that callback also hands the cannon back
 * and closes this one for further touches. A count shared by the instances decides when the sprite
 * sheet may be dropped.
 */
#include "field/SuperWeapon.h"

#include "field/GameScene.h"
#include "field/WeaponTable.h"

#include "ccgamelibs/QMAnimationManager.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTools.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {
// Super weapons alive that hold the sheet. A new one can be built while the old one is still
// being destroyed (its own action hands the cannon back); the sheet goes with the last one.
int sheetHolders = 0;
}  // namespace

SuperWeapon* SuperWeapon::create(int kind) { return engine::createAutoreleased<SuperWeapon>(kind); }

bool SuperWeapon::init(int weaponKind) {
    const bool loaded = Weapon::init(weaponKind);
    // Counted before the result is checked, because the base init can load the sheet and still
    // fail on the barrel sprite; the destructor then balances the count. The flag keeps a repeated
    // init from counting the same instance twice.
    if (weaponKind == WeaponTable::SUPER_KIND && !holdsSheet) {
        holdsSheet = true;
        ++sheetHolders;
    }
    if (!loaded) return false;
    changeable = false;
    ready = true;
    engine::Size size = barrel->getContentSize();
    const float sparkX[2] = {0.73913044f, 0.24782608f};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* spark = engine::Sprite::createWithSpriteFrameName("lightning_0.png");
        if (!spark) return false;
        // Positions are fractions of the barrel's size: on a barrel 200 wide the sparks sit at
        // about x 148 and 50.
        spark->setPosition(size.width * sparkX[i], size.height * 0.35882354f);
        // The left spark is the right one's mirror image.
        spark->setFlippedX(i == 1);
        barrel->addChild(spark);
        if (engine::Animation* animation = QMAnimationManager::getAnimationByName("lightning", 4, 0.1f)) {
            spark->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        }
    }
    return true;
}

SuperWeapon::~SuperWeapon() {
    // The count drops only for an instance that holds the sheet. With an old and a new cannon
    // alive it goes from 2 to 1 and the sheet stays; the next destruction brings it to 0 and
    // removes both texture and frames.
    if (!holdsSheet || --sheetHolders > 0) return;
    engine::TextureCache::getInstance()->removeTextureForKey("comm_res/super_weapon.png");
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("comm_res/super_weapon.plist");
}

void SuperWeapon::setChangeable(bool value) {
    changeable = value;
    // The super weapon costs 300 at level 0 and 0 at level 1, so this is what makes the shot free.
    level = 1;
}

bool SuperWeapon::fire(float x, float y) {
    if (!ready || y < getPositionY()) return false;
    int64_t now = QMTools::qmGetMillisecond();
    // Equal to asking for less than 2000 ms: 1999 ms is refused and 2000 ms accepted.
    if (now - lastFireTime <= COOL_DOWN_MS - 1) return false;
    lastFireTime = now;
    // The base step plays no firing animation for this kind, so fireCallback comes from the charge
    // below and the beam isn't released early.
    if (!Weapon::fire(x, y)) return false;

    QMSoundEngine::playGameEffect("sound/effect_powerup.wav");
    engine::Size size = barrel->getContentSize();
    barrel->removeChildByTag(CHARGE_TAG);
    engine::Sprite* charge = engine::Sprite::createWithSpriteFrameName("collect_power_0.png");
    // The cost is already taken, so without a charge picture the beam is released at once.
    if (!charge) {
        fireCallback();
        return true;
    }
    charge->setPosition(size.width * 0.5f, size.height * 1.117647f);
    barrel->addChild(charge, 1, CHARGE_TAG);
    std::vector<engine::FiniteTimeAction*> steps;
    // The two animations take 16 x 0.12 = 1.92 s, just under the cool-down, so a charge can finish
    // before the next touch is accepted. If either is missing, the sequence is shorter but still
    // ends in the callback.
    if (engine::Animation* collect = QMAnimationManager::getAnimationByName("collect_power", 12, 0.12f)) {
        steps.push_back(engine::Animate::create(collect));
    }
    if (engine::Animation* release = QMAnimationManager::getAnimationByName("weapon_fire", 4, 0.12f)) {
        steps.push_back(engine::Animate::create(release));
    }
    steps.push_back(engine::CallFunc::create([this] { fireCallback(); }));
    charge->runAction(engine::Sequence::create(steps));
    return true;
}

void SuperWeapon::fireCallback() {
    barrel->removeChildByTag(CHARGE_TAG);
    // The barrel is centred on the node, so the fraction is measured from its middle: a barrel 170
    // high puts the mouth 25 units above the node. The barrel's turn doesn't shift this point; it
    // is passed on as the rotation.
    float mouthY = getPositionY() + barrel->getContentSize().height * (0.64705884f - 0.5f);
    GameScene* scene = GameScene::getSharedScene();
    if (scene) scene->addLight(engine::Vec2{getPositionX(), mouthY}, barrel->getRotation());
    if (changeable) {
        if (scene) scene->setWeaponBackAfterPowerRelease();
        changeable = false;
        ready = false;
        level = 0;
    }
}
