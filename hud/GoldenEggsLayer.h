#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Layer.h"
#include "progression/GameData.h"

#include <cstdint>
#include <vector>

namespace engine {
class Event;
class LayerColor;
class Touch;
}  // namespace engine
class GoldenEgg;

// The golden-egg game over the hunt: a dark strip with four eggs. The player taps one, a
// hammer cracks it open and shows its gold; the next tap closes the game and pays the gold as
// coins. While it is open it takes every touch, so nothing reaches the hunt below. Left before
// its gold was paid, it pays the picked egg's gold at once, or gives the egg back; until then
// every save of the record stores it as that settlement would leave it.
class GoldenEggsLayer : public engine::Layer {
public:
    static constexpr int EGG_COUNT = 4;
    static constexpr int Z_ORDER = 10;
    // Tag under which the open game is found in the running scene.
    static constexpr int LAYER_TAG = 1044760;

    // Opens the game in the running scene; null (nothing opened) without a running scene,
    // while a game is open already, or when its pictures are missing.
    static GoldenEggsLayer* showEggLayer();
    // The game open in the running scene, if any.
    [[nodiscard]] static GoldenEggsLayer* getOpenLayer();

    static GoldenEggsLayer* create();
    GoldenEggsLayer();
    bool init() override;
    ~GoldenEggsLayer() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void waveHammer();
    void waveEndCallback();
    void selectEggCallback();

    [[nodiscard]] engine::LayerColor* getStrip() const { return strip; }
    [[nodiscard]] const std::vector<GoldenEgg*>& getEggs() const { return eggs.pointers(); }
    [[nodiscard]] GoldenEgg* getPickedEgg() const { return pickedEgg; }
    [[nodiscard]] bool isOpened() const { return opened; }
    [[nodiscard]] bool isChoosing() const { return choosing; }
    [[nodiscard]] int32_t getRewardGold() const { return rewardGold; }

    engine::RefPtr<engine::LayerColor> strip;
    GoldenEgg* pickedEgg = nullptr;
    engine::RefVector<GoldenEgg> eggs;
    bool opened = false;
    bool choosing = true;
    int32_t rewardGold = 0;

    // What the game owes while open: the egg it took, or once one is picked its gold (one coin,
    // two under double reward).
    [[nodiscard]] GameData::Owed owed() const;

private:
    // Pays the picked egg's gold, or gives the egg back, when the game ends before paying.
    void settle();

    bool settled = false;
};
