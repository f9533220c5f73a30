#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>

class TutorialsLayer;

namespace platform {

class BotHand;
class ScreenLog;

// The tutorial, step by step: each step's tip is read, then the step's element is tapped, its
// birds shot (leading them), its prop dragged onto a bird, or the screen touched to go on.
class TutorialPlanner {
public:
    TutorialPlanner(BotHand& botHand, ScreenLog& screenLog) : hand(botHand), screens(screenLog) {}

    // A new screen: the next tutorial starts from its first tip.
    void enterScreen() { lastStep = -2; }
    void play(TutorialsLayer* tutorial, int64_t now);

    [[nodiscard]] int64_t getShotTaps() const { return shotTaps; }

    // Birds of the tutorial fly straight to the left at this speed (units a second).
    static constexpr float BIRD_SPEED = 80.0f;

private:
    // Which bird to aim at and where to touch for it, `leadSeconds` ahead (negative: the
    // shot's flight); false when none is in reach.
    bool target(TutorialsLayer* tutorial, float leadSeconds, engine::Vec2& aim);

    BotHand& hand;
    ScreenLog& screens;
    int lastStep = -2;
    int64_t shotTaps = 0;
};

}  // namespace platform
