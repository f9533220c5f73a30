#pragma once

#include <array>
#include <cstdint>

class StoreLayer;

namespace platform {

class BotHand;

// The shop, from the hunt or the menu: on each visit a plan (a weapon not owned yet when the
// gold leaves a reserve, else a few props, else only a look), then the taps that carry it out:
// the tab, the card (swiped into sight when it is not), the buy button, the close buttons.
class ShopPlanner {
public:
    explicit ShopPlanner(BotHand& botHand) : hand(botHand) {}

    // Gold a player keeps back after shopping, so the hunt goes on.
    static constexpr uint32_t RESERVE = 300;

    // What to buy: on tab `tab` the item `index` (-1: nothing, only a look), `buys` times.
    struct Plan {
        int tab = 0;
        int index = -1;
        int buys = 0;
    };
    [[nodiscard]] static Plan choose(uint32_t gold, const std::array<int32_t, 5>& weaponsOwned, BotHand& hand);

    // A new shop is open: counts the visit and plans it from the record's gold.
    void beginVisit();
    // One step of the plan, once the shop has grown in.
    void play(StoreLayer* store);

    [[nodiscard]] int64_t getVisits() const { return visits; }
    [[nodiscard]] int64_t getPurchases() const { return purchases; }

private:
    BotHand& hand;
    Plan plan;
    bool browsed = false;
    int64_t visits = 0;
    int64_t purchases = 0;
};

}  // namespace platform
