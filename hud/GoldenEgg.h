#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// One egg of the golden-egg game: wobbles and hops at random until it is hit, then cracks open
// in a short animation and shows the gold it hid (50, 100, 150 or 200).
class GoldenEgg : public engine::Node {
public:
    static constexpr int FLASH_FRAMES = 10;
    static constexpr float FLASH_FRAME_SECONDS = 0.15f;

    static GoldenEgg* create();
    bool init() override;
    ~GoldenEgg() override;

    // Whether the touch lies on the middle third of the egg's picture (node space).
    bool onTouchBegan(engine::Touch* touch);
    // The same test for a point in world space.
    [[nodiscard]] bool containsWorldPoint(const engine::Vec2& world) const;

    // Idle: a wobble or a hop, chosen at random, again and again.
    void eggAction();
    void sharkAction();
    void jumpAction();
    void stopAct();

    // Opens the egg: plays the cracking frames, reveals the amount, then calls the operation.
    template <typename T>
    void doEggFlashAction(T* target, void (T::*operation)()) {
        startFlash([target, operation]() { (target->*operation)(); });
    }
    void flashEndCallback();

    [[nodiscard]] bool isSelectable() const { return selectable; }
    [[nodiscard]] int32_t getReward() const { return reward; }
    [[nodiscard]] engine::Sprite* getEggSprite() const { return eggSprite; }
    [[nodiscard]] engine::Sprite* getGoldSprite() const { return goldSprite; }
    [[nodiscard]] const engine::Rect& getTouchRect() const { return touchRect; }

    bool selectable = true;
    int32_t reward = 20;
    engine::RefPtr<engine::Sprite> eggSprite;
    engine::RefPtr<engine::Sprite> goldSprite;
    engine::Rect touchRect;

    // Tags of the amount shown over an opened egg.
    static constexpr int TIMES_TAG = 0x6e1;
    static constexpr int AMOUNT_TAG = 0x6e2;

private:
    void startFlash(std::function<void()> callback);

    std::function<void()> openCallback;
};
