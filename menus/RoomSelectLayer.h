#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"

#include <array>

namespace engine {
class MenuItemSprite;
class Event;
class Ref;
class Sprite;
}  // namespace engine
class MapPanel;

// The map selection screen: title bar, the card strip with its arrows and page dots, the way
// back to the menu, and the place of a house button ad.
class RoomSelectLayer : public engine::Layer {
public:
    static RoomSelectLayer* create() { return engine::createAutoreleased<RoomSelectLayer>(); }
    RoomSelectLayer();
    ~RoomSelectLayer() override;
    bool init() override;

    // The left arrow steps back, the right one forward (the names follow the strip's motion).
    void onArrowRight(engine::Ref* sender);
    void onArrowLeft(engine::Ref* sender);
    void onQuit(engine::Ref* sender);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // Keeps the page dots on the panel's card.
    void controlLoop(float dt);

    [[nodiscard]] MapPanel* getMapPanel() const { return mapPanel; }
    [[nodiscard]] engine::Sprite* getDot(int k) const { return dots[static_cast<size_t>(k)]; }
    [[nodiscard]] int getActiveDot() const { return activeDot; }
    // The back and forward arrows; an arrow that cannot move the strip further is dimmed.
    [[nodiscard]] engine::MenuItemSprite* getBackArrow() const { return backArrow; }
    [[nodiscard]] engine::MenuItemSprite* getForwardArrow() const { return forwardArrow; }
    static constexpr uint8_t DIMMED_OPACITY = 90;

    engine::RefPtr<MapPanel> mapPanel;
    std::array<engine::Sprite*, 4> dots{};
    int activeDot = 0;

private:
    void refreshArrows();
    engine::MenuItemSprite* backArrow = nullptr;
    engine::MenuItemSprite* forwardArrow = nullptr;
    // The house button ad, drawn for the current ad.
    void addButtonAd(float x, float y, int zOrder);
};
