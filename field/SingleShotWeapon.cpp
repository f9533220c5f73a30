/*
 * Aims, checks and charges a touch, then queues a burst of shots along one line. All shots of a
 * burst share the muzzle and angle read at the touch, so later aiming does not bend them.
 */
#include "field/SingleShotWeapon.h"

#include "field/GameScene.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTools.h"

#include "engine/scene/Sprite.h"

SingleShotWeapon* SingleShotWeapon::create(int kind, int bulletCount) {
    return engine::createAutoreleased<SingleShotWeapon>(kind, bulletCount);
}

bool SingleShotWeapon::init(int weaponKind, int count) {
    if (!Weapon::init(weaponKind)) return false;
    bulletCount = count;
    return true;
}

bool SingleShotWeapon::fire(float x, float y) {
    turnToward(x, y);
    engine::Vec2 muzzle = getMuzzle();
    if (y < muzzle.y) return false;
    int64_t now = QMTools::qmGetMillisecond();
    if (now - lastFireTime < getCoolDownMs()) return false;
    // Stamped before charging, so a refused charge also starts the cool-down. Three bullets give
    // 700 ms, and the last leaves after 0.4 s.
    lastFireTime = now;
    if (!chargeAndAnimate()) return false;
    QMSoundEngine::playGameEffect("sound/effect_fire.mp3");
    float barrelAngle = barrel->getRotation();
    // Shots fired after the scene is gone go nowhere; nothing builds a new hunt for them.
    if (GameScene* scene = GameScene::getSharedScene()) {
        for (int i = 0; i < bulletCount; ++i) {
            scene->addBullet(kind, level, muzzle.x, muzzle.y, barrelAngle, static_cast<float>(i) * 0.2f);
        }
    }
    return true;
}
