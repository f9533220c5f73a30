#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace platform {

class BotHand;
class ScreenLog;

// Room selection: each visit picks the next open map in turn, swipes the cards to it and
// touches it.
class RoomPlanner {
public:
    RoomPlanner(BotHand& botHand, ScreenLog& screenLog) : hand(botHand), screens(screenLog) {}

    void play(engine::Scene* scene, int64_t now);
    // The map for this visit (one choice per visit) out of the record's unlocked maps
    // (`unlocked[map] >= 1`), the next in turn; 0 when none is open.
    int mapForThisVisit(const std::vector<int32_t>& unlocked);

    // The maps chosen, in order ("0 1 0 1").
    [[nodiscard]] const std::string& getMapsChosen() const { return mapsChosen; }

private:
    BotHand& hand;
    ScreenLog& screens;
    size_t visit = 0;
    int map = 0;
    int turn = 0;
    std::string mapsChosen;
};

}  // namespace platform
