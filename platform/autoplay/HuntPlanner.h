#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <unordered_map>

class AnimalItem;
class GameBottomLayer;
class GameMainLayer;

namespace platform {

class BotHand;
class TaskPlanner;

// The hunt itself: it aims at live birds within reach (the task's birds first), leads them,
// waits out the cool-down with a person's reaction time, now and then moves the bet with the
// bar's own buttons and picks another owned weapon from the fan.
class HuntPlanner {
public:
    HuntPlanner(BotHand& botHand, const TaskPlanner& taskPlanner) : hand(botHand), tasks(taskPlanner) {}

    static constexpr int64_t BET_TAP_GAP_MS = 260;
    // Speed of a shot over the field (design units per second), for leading a target.
    static constexpr float SHOT_SPEED = 500.0f;

    // First thing of every frame in the hunt: follows the birds, and on the first frame plans
    // the first shot, weapon change and bet. Returns the frame's time.
    int64_t beginFrame(GameMainLayer* field);
    // A message box waiting for a touch is touched away after reading it.
    void dismissPrompt(int64_t now);
    // The fan is out: the planned weapon's button is pressed, or the fan closed on the field.
    void pressChosenWeapon(GameBottomLayer* bar, int64_t now);
    // Weapon, bet and shot: what is left of the frame.
    void play(GameMainLayer* field, GameBottomLayer* bar, int64_t now);

    // The highest bet level the bot plans with this much gold: richer players bet higher.
    [[nodiscard]] static int topBetLevel(uint32_t gold);

    [[nodiscard]] int64_t getShotTaps() const { return shotTaps; }
    [[nodiscard]] int64_t getBetTaps() const { return betTaps; }

private:
    void trackBirds(GameMainLayer* field);
    // A bird to shoot at and the point to touch for it; false when none is within reach.
    bool chooseTarget(GameMainLayer* field, GameBottomLayer* bar, engine::Vec2& aim);
    // A touch there would reach the field (not a button, not the cannon, on the screen).
    [[nodiscard]] static bool isFieldPoint(GameBottomLayer* bar, const engine::Vec2& point);
    // One tap toward the bet the bot wants; true when it tapped.
    bool adjustBet(GameBottomLayer* bar, int64_t now);
    void planNextBet(int64_t now);
    // Now and then another owned weapon: opens the fan; the button is pressed once it is out.
    bool planWeapon(GameBottomLayer* bar, int64_t now);

    BotHand& hand;
    const TaskPlanner& tasks;
    int64_t nextShotAt = 0;
    int64_t nextBetTapAt = 0;
    int64_t nextBetPlanAt = 0;
    int desiredLevel = 0;
    int64_t nextWeaponPlanAt = 0;
    int wantedKind = -1;
    int64_t shotTaps = 0;
    int64_t betTaps = 0;
    // Last seen position of each bird, to estimate its velocity between frames.
    struct Track {
        engine::Vec2 lastSeen;
        engine::Vec2 velocity;
        bool moving = false;       // velocity is known
        uint64_t seenInRound = 0;  // the trackBirds call that last found the bird
    };
    std::unordered_map<const AnimalItem*, Track> tracks;
    uint64_t trackRound = 0;
    int64_t lastTrackMs = 0;
};

}  // namespace platform
