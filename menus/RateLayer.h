#pragma once

#include "ccgamelibs/QMExitableLayer.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine

// Rate the game for a reward: the rate button opens the store page and pays 500 gold and one
// of every prop, once per record (nothing can tell whether the player really rated). After
// that the panel thanks the player, and its button only opens the store page.
class RateLayer : public QMExitableLayer {
public:
    static constexpr const char* SHEET = "comm_res/share_scene.plist";
    static constexpr int REWARD_GOLD = 500;

    static RateLayer* create() { return engine::createAutoreleased<RateLayer>(); }
    RateLayer();
    ~RateLayer() override;
    bool init() override;

    void onRateCallback(engine::Ref* sender);
    void onCloseCallback(engine::Ref* sender);

    [[nodiscard]] engine::MenuItemSprite* getRateButton() const { return rateButton; }
    [[nodiscard]] engine::MenuItemSprite* getCloseButton() const { return closeButton; }
    [[nodiscard]] engine::Label* getInfoLabel() const { return infoLabel; }

private:
    engine::Label* infoLabel = nullptr;
    engine::MenuItemSprite* rateButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
};
