#pragma once

#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/DialogPlanner.h"
#include "platform/autoplay/GoldLedger.h"
#include "platform/autoplay/HuntPlanner.h"
#include "platform/autoplay/MenuPlanner.h"
#include "platform/autoplay/PanelPlanner.h"
#include "platform/autoplay/PropPlanner.h"
#include "platform/autoplay/RoomPlanner.h"
#include "platform/autoplay/ScreenLog.h"
#include "platform/autoplay/ShopPlanner.h"
#include "platform/autoplay/TaskPlanner.h"
#include "platform/autoplay/TutorialPlanner.h"

#include <cstdint>
#include <string>
#include <vector>

class GameScene;

namespace platform {

// A bot that plays the game like a person with a mouse: it sends taps through the engine's
// View, so every touch takes the real path (menus, the bottom bar, the weapon's cool-down and
// the gold check). On the way to the hunt it goes through the menu (closing the daily message,
// pressing start), the tutorial when it comes, and room selection; in the hunt it shoots,
// bets, changes weapons, uses props, plays the tasks and eggs, and now and then goes to the
// shop or back to the menu. Its choices come from its own seeded generator, so a run from the
// same seed replays exactly.
//
// This is the driver: each frame it gives the frame to one planner (a screen's, a panel's, a
// dialog's) in a fixed order, and keeps the gold book around it.
class AutoPlayer {
public:
    explicit AutoPlayer(uint32_t seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Plays once per director frame (after timers and actions) until stop().
    void start();
    void stop();
    // One frame of play: the hunt, or the screen on the way to it; nothing while a panel covers it.
    void step();

    // What the bot did, for demos and tests.
    [[nodiscard]] int64_t getShotTaps() const { return hunt.getShotTaps() + tutorial.getShotTaps(); }
    // The screens it saw, in order, each once per visit ("splash", "menu", "loading",
    // "tutorial", "room", "game").
    [[nodiscard]] const std::vector<std::string>& getScenesPassed() const { return screens.getNames(); }
    // The same with the seconds from the first at which each was entered: "splash 0.0s > menu 1.0s".
    [[nodiscard]] std::string describeScenesPassed() const { return screens.describe(); }
    [[nodiscard]] int64_t getBetTaps() const { return hunt.getBetTaps(); }
    [[nodiscard]] int64_t getEggsOpened() const { return tasks.getEggsOpened(); }
    [[nodiscard]] int64_t getCardPeeks() const { return tasks.getCardPeeks(); }
    // Props used, by index (a thrown ball counts when it is released).
    [[nodiscard]] int64_t getPropUses(int index) const { return props.getUses(index); }
    // Dialogs and interstitials touched away, and of those the review or share accepted.
    [[nodiscard]] int64_t getOverlaysAnswered() const { return dialogs.getAnswered(); }
    [[nodiscard]] int64_t getPositiveAnswers() const { return dialogs.getPositiveAnswers(); }
    // The tour: shop visits, purchases made there, trips from the hunt back to the menu.
    [[nodiscard]] int64_t getShopVisits() const { return shop.getVisits(); }
    [[nodiscard]] int64_t getPurchases() const { return shop.getPurchases(); }
    [[nodiscard]] int64_t getMenuTrips() const { return panels.getMenuTrips(); }
    // The maps chosen in room selection, in order ("0 1 0 1").
    [[nodiscard]] const std::string& getMapsChosen() const { return room.getMapsChosen(); }

    // The bot's own gold book (see GoldLedger).
    using Ledger = GoldLedger::Totals;
    [[nodiscard]] const Ledger& getLedger() const { return ledger.getTotals(); }
    // "ledger: opening 1000 + shots -1234 (567) + coins 2345 (89) + rewards 300 + shop -150 =
    // 2261, record 2261, matches" (or "differs by N").
    [[nodiscard]] std::string describeLedger() const { return ledger.describe(); }

    // Tap settings: a person needs some time between seeing and tapping.
    static constexpr int64_t MIN_REACTION_MS = BotHand::MIN_REACTION_MS;
    static constexpr int64_t MAX_REACTION_MS = BotHand::MAX_REACTION_MS;
    static constexpr int64_t BET_TAP_GAP_MS = HuntPlanner::BET_TAP_GAP_MS;
    // Speed of a shot over the field (design units per second), for leading a target.
    static constexpr float SHOT_SPEED = HuntPlanner::SHOT_SPEED;

private:
    // Outside the hunt: the menu, the tutorial and room selection. True when the running
    // screen is not the hunt.
    bool playScreens();
    void playHunt(GameScene* scene);

    bool started = false;
    BotHand hand;
    ScreenLog screens;
    GoldLedger ledger;
    DialogPlanner dialogs{hand};
    TaskPlanner tasks{hand};
    PropPlanner props{hand};
    ShopPlanner shop{hand};
    PanelPlanner panels{hand, screens, shop};
    MenuPlanner menu{hand, screens, panels};
    TutorialPlanner tutorial{hand, screens};
    RoomPlanner room{hand, screens};
    HuntPlanner hunt{hand, tasks};
};

}  // namespace platform
