#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefVector.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "field/FieldStep.h"

#include <cstdint>
#include <vector>

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace engine
class AnimalItem;
class Bullet;
class Light;
class Net;
class TipsLayer;

// The interactive tutorial: a still picture of the hunting screen whose elements are
// highlighted one by one over a dimmed screen, each with a tip and a hand hint, over a small
// field of its own (waves of five birds, shots, nets, prop balls, the lightning). Nothing costs
// or pays: every net catches what it covers and catches only feed the step's goal. The script
// runs from step -1 to 18, then (or on the exit button or the back key) the scene switcher
// returns to the origin scene.
class TutorialsLayer : public engine::Layer {
public:
    static constexpr int LAST_STEP = 18;
    static constexpr int GUIDE_STEP = 17;
    static constexpr int CIRCLE_TAG = 65329;
    static constexpr int HAND_TAG = 65330;
    static constexpr int HINT_LABEL_TAG = 65331;
    static constexpr int CHARGE_TAG = 65313;
    static constexpr int GUIDE_SHADE_TAG = 65281;
    static constexpr int FAN_TAGS[5] = {65297, 65298, 15, 65300, 65301};
    static constexpr int64_t SHOT_GAP_MS = 300;
    static constexpr int64_t SUPER_SHOT_GAP_MS = 2000;
    static constexpr int SUPER_KIND = 4;

    static TutorialsLayer* create() { return engine::createAutoreleased<TutorialsLayer>(); }
    TutorialsLayer();
    ~TutorialsLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void nextStep();
    void touchHandleByIndex(int step);
    // The hint at a place with a text (empty for none), the circle pulsing, the hand still.
    void handTouchTips(const engine::Vec2& position, const char* textName);
    // The hint at a place with the hand sliding to the left and back.
    void handDDragTips(const engine::Vec2& position);
    void setWeapon(int kind, int level);
    void fire(float x, float y);
    void superWeaponFireCallback();
    void addLight(const engine::Vec2& position, float rotation);
    void addNet(int kind, int level, float x, float y, float delay);
    void addNetByCount(int count, int kind, int level);
    void addAEffect(int kind, const engine::Vec2& position);
    void addCoin(int value, const engine::Vec2& position);
    void createAnimalQuene();
    void showWeaponBtn();
    void hindWeaponBtn();
    void showWeaponEndCallback();
    void hindWeaponEndCallback();
    void touchEndCallback();
    void onExitCallback(engine::Ref* sender);
    void gameLoop(float dt);

    bool onTouchBeganHandle(engine::Touch* touch, engine::Event* event);
    void onTouchMovedHandle(engine::Touch* touch, engine::Event* event);
    void onTouchEndedHandle(engine::Touch* touch, engine::Event* event);
    void onTouchCancelledHandle(engine::Touch* touch, engine::Event* event);
    void onKeyReleasedHandler(engine::EventKeyboard::KeyCode key, engine::Event* event);

    // The element a step highlights (its tag is the step), or null.
    [[nodiscard]] engine::Node* getStepElement(int index) const;
    // The hint as drawn (circle at full size, hand, text), in screen coordinates.
    [[nodiscard]] engine::Rect getHintBox() const;
    // Whether a screen point lies on the element: its content box centred on its position.
    [[nodiscard]] bool isOnElement(const engine::Node* element, const engine::Vec2& point) const;

    engine::RefVector<AnimalItem> birds;
    engine::RefVector<Bullet> bullets;
    engine::RefVector<Net> nets;
    engine::RefVector<Light> lights;
    int32_t spawnTicks = 20;
    engine::Sprite* cannon = nullptr;
    engine::Node* hint = nullptr;
    engine::Sprite* rangeMarker = nullptr;
    TipsLayer* tips = nullptr;
    int32_t progress = 0;
    int32_t step = -1;
    int32_t ticksAfterGoal = 0;
    int32_t weaponKind = 0;
    int32_t weaponLevel = 2;
    bool dragging = false;
    bool doubleReward = false;
    int64_t lastShotTime = 0;
    bool fanMoving = false;
    float escapeRadius = 0.0f;

private:
    // A sure catch with the bird's coins (which pay nothing); double coins on the double-reward
    // step count toward its goal.
    void catchForTheGoal(AnimalItem* bird);
    bool buildTopBar();
    bool buildBottomBar();
    bool buildFan();
    bool buildHint();
    // Moves the hint to the first open place that neither the tip's bubble nor the highlighted
    // element covers.
    void moveHintClearOf(const engine::Node* element);
    // A throw is made only by a touch that began on the highlighted prop.
    bool aiming = false;
    int aimingTouch = -1;
    // Declared after the lists it walks.
    FieldStep fieldStep{*this, birds, bullets, nets, lights};
};
