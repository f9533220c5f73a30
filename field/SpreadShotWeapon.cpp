/*
 * Aims, checks and charges a touch, then fires a fan in one go: mirrored pairs from the barrel's
 * sides and one shot from the muzzle. The barrel turns first, because the muzzle and side points
 * are read from its new position.
 */
#include "field/SpreadShotWeapon.h"

#include "field/GameScene.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTools.h"

#include "engine/scene/Sprite.h"

#include <algorithm>

SpreadShotWeapon* SpreadShotWeapon::create(int kind, int bulletCount, float spreadStep) {
    return engine::createAutoreleased<SpreadShotWeapon>(kind, bulletCount, spreadStep);
}

bool SpreadShotWeapon::init(int weaponKind, int count, float step) {
    if (!Weapon::init(weaponKind)) return false;
    bulletCount = count;
    spreadStep = step;
    return true;
}

bool SpreadShotWeapon::fire(float x, float y) {
    turnToward(x, y);
    engine::Vec2 muzzle = getMuzzle();
    if (y < muzzle.y) return false;
    int64_t now = QMTools::qmGetMillisecond();
    if (now - lastFireTime < COOL_DOWN_MS) return false;
    lastFireTime = now;
    if (!chargeAndAnimate()) return false;
    QMSoundEngine::playGameEffect("sound/effect_fire.mp3");

    GameScene* scene = GameScene::getSharedScene();
    // The shot is already paid for here, so it counts as fired even with no field to show it.
    if (!scene) return true;
    float barrelAngle = barrel->getRotation();
    float height = barrel->getContentSize().height;
    int n = bulletCount;
    if (n > 2) {
        int pairs = std::max(1, (n - 1) / 2);
        for (int o = 1; o <= pairs; ++o) {
            // With height 90, five bullets and a step of 10, the pairs start 18 and 36 units off
            // the axis, turned by 10 and 20 degrees.
            float side = height / static_cast<float>(n) * static_cast<float>(o);
            float turn = spreadStep * static_cast<float>(o);
            engine::Vec2 right = barrelPointToWorld(engine::Vec2{side, height / 2.0f});
            scene->addBullet(kind, level, right.x, right.y, barrelAngle + turn, 0.0f);
            engine::Vec2 left = barrelPointToWorld(engine::Vec2{-side, height / 2.0f});
            scene->addBullet(kind, level, left.x, left.y, barrelAngle - turn, 0.0f);
        }
    }
    // Fired whatever the count; with one bullet it is the only shot.
    scene->addBullet(kind, level, muzzle.x, muzzle.y, barrelAngle, 0.0f);
    return true;
}
