#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "field/FieldStep.h"

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}
class AnimalItem;
class Bullet;
class Net;
class Light;

// The hunting field: owns the birds, shots, nets and lightning beams, runs the field tick
// (every 0.05 s while in the running scene) and spawns birds. The lists hold one reference on
// each object; taking an object out of a list always removes it from the layer with clean-up.
class GameMainLayer : public engine::Layer {
public:
    static GameMainLayer* create();
    bool init() override;
    ~GameMainLayer() override;

    void onEnter() override;
    void onExit() override;

    // One field tick: formation clock, the field step (nets, beams, birds, shots), spawning.
    void gameLoop(float dt);

    void addNet(int kind, int level, float x, float y, float delay);
    void addBullet(int kind, int level, float x, float y, float rotation, float delay);
    void addLight(float x, float y, float rotation);
    void addFlycoin(int value, const engine::Vec2& position);
    void addAEffect(int kind, const engine::Vec2& position);
    // `count` nets of the kind and level, 0.1 s apart, over the middle of the field.
    void addNetByCount(int count, int kind, int level);
    void addFlyEgg(const engine::Vec2& position);

    // The field's box test (FieldStep::checkCollision): box 1 centred on p1, box 2 hanging below
    // p2 (its top edge at p2.y); integer edges by truncation, strict overlap.
    static bool checkCollision(const engine::Vec2& p1, const engine::Size& s1, const engine::Vec2& p2,
                               const engine::Size& s2, float k1, float k2);

    void hindBottomBar();
    void showBottomBar();

    // The spawner.
    void readyForQueneShow();
    void createAnimalQuene();
    void birthAnimal();
    // Adds a born bird: counted at once, joins `birds` after `delay` seconds (at once if <= 0).
    void addAnimal(AnimalItem* bird, float delay);
    void addAnimalCallback(AnimalItem* bird);
    void animalCountControl();

    engine::RefVector<AnimalItem> birds;
    engine::RefVector<Bullet> bullets;
    engine::RefVector<Net> nets;
    engine::RefVector<Light> lights;
    engine::RefPtr<engine::Sprite> bottomBarPicture;
    float spreadAngle = 0.0f;
    float escapeRadius = 0.0f;
    bool formationMode = false;
    int32_t formationWaves = 0;
    int32_t tickCount = 0;
    int32_t pathCursor = 0;
    int32_t birdCount = 0;
    int64_t lastTreasureTime = 0;

private:
    float winWidth = 0.0f;
    float winHeight = 0.0f;
    // Declared after the lists it walks.
    FieldStep fieldStep{*this, birds, bullets, nets, lights};
};
