#pragma once

#include <cstdint>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class GameBottomLayer;

namespace platform {

class BotHand;
class ScreenLog;
class ShopPlanner;

// Panels over the hunt or the menu (the shop, the pause panel, the rating) and the outings from
// the hunt that open them: now and then the shop through the gold button, or the pause panel
// and back to the menu.
class PanelPlanner {
public:
    PanelPlanner(BotHand& botHand, const ScreenLog& screenLog, ShopPlanner& shopPlanner)
        : hand(botHand), screens(screenLog), shop(shopPlanner) {}

    // In the hunt, now and then an outing; true when it tapped.
    bool startOuting(GameBottomLayer* bar, int64_t now);
    // A panel over the screen is played through; the frame is its.
    void play(engine::Node* panel, int64_t now);
    // Every frame: once no panel shows, the one seen is forgotten, so the next panel is a new
    // one even where it takes the freed one's address.
    void lookAt(const engine::Scene* running);

    [[nodiscard]] int64_t getMenuTrips() const { return menuTrips; }

private:
    enum class Outing { None, Shop, Menu };

    BotHand& hand;
    const ScreenLog& screens;
    ShopPlanner& shop;
    Outing outing = Outing::None;
    int64_t nextOutingAt = 0;
    int64_t actionAt = 0;
    int64_t giveUpAt = 0;
    const engine::Node* seen = nullptr;
    int64_t menuTrips = 0;
};

}  // namespace platform
