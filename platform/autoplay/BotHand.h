#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
class Node;
}

namespace platform {

// The bot's one finger on the screen and the seeded chance behind all of its choices. Every
// touch goes through the engine's View in design units, so it takes the real touch path. All
// planners draw from this one generator, in the order they play, so a seed replays exactly.
class BotHand {
public:
    explicit BotHand(uint32_t seed) : random(seed) {}

    // A person needs some time between seeing and tapping.
    static constexpr int64_t MIN_REACTION_MS = 40;
    static constexpr int64_t MAX_REACTION_MS = 220;

    [[nodiscard]] int64_t randomBetween(int64_t lo, int64_t hi);
    [[nodiscard]] std::mt19937& generator() { return random; }

    // A click: pressed now, released by releasePending() on the next frame.
    void tap(const engine::Vec2& point);
    [[nodiscard]] bool isTouchDown() const { return touchDown; }
    void releasePending();

    // A touch held over frames by its owner (aiming a prop): press, moves, then lift or cancel
    // where the finger last was.
    void press(const engine::Vec2& point);
    void moveTo(const engine::Vec2& point);
    void lift();
    void cancel();

    // A drag pressed, moved and released over the next frames; continueDrag() plays one step
    // and is true while one is under way.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int frames);
    bool continueDrag();

    // The back key, pressed and let go, as a player leaves a panel.
    static void pressBackKey();
    // Where a node stands on the screen, to touch it there.
    [[nodiscard]] static engine::Vec2 worldPositionOf(const engine::Node* node);

private:
    std::mt19937 random;
    bool touchDown = false;
    engine::Vec2 touchPoint;
    std::vector<engine::Vec2> dragPath;
    size_t dragIndex = 0;
};

}  // namespace platform
