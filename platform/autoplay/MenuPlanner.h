#pragma once

#include <cstddef>
#include <cstdint>

class MenuLayer;

namespace platform {

class BotHand;
class PanelPlanner;
class ScreenLog;

// The menu: the daily reward's message is read and touched away, a panel left open is closed,
// and the start button pressed. Back from a hunt, now and then the shop first.
class MenuPlanner {
public:
    MenuPlanner(BotHand& botHand, ScreenLog& screenLog, PanelPlanner& panelPlanner)
        : hand(botHand), screens(screenLog), panels(panelPlanner) {}

    void play(MenuLayer* menu, int64_t now);

private:
    // Now and then the shop before the start button; true when the frame is its.
    bool outing(MenuLayer* menu, int64_t now);

    BotHand& hand;
    ScreenLog& screens;
    PanelPlanner& panels;
    // The visit (the screen log's count) whose outing was decided.
    size_t decidedVisit = 0;
};

}  // namespace platform
