#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <vector>

class GameScene;
class GameTopLayer;

namespace platform {

class BotHand;

// Props in the hunt: now and then the bot opens the column, uses a prop (a tap for an instant
// one, a drag onto a flock for a ball) and folds the column again after lingering a while.
class PropPlanner {
public:
    explicit PropPlanner(BotHand& botHand) : hand(botHand) {}

    // True while a prop turn runs: the frame is the turn's.
    bool play(GameScene* scene, int64_t now);
    // An aiming drag in progress: one move per frame, then the release; true while it runs.
    bool continueDrag();
    // A ball still being aimed is taken back: stopping the bot throws nothing. True when one was.
    bool cancelDrag();

    // The column, or the prop button when it stands low, would take a touch there.
    [[nodiscard]] static bool isColumnPoint(const engine::Vec2& point);
    // Of the live birds at these places, the one a ball dropped on would catch most (itself
    // counted) and how many; birds off a screen of that size are left out, and none on the
    // bars or the column is aimed at. 0 when there is none to aim at.
    [[nodiscard]] static int bestBallSpot(const std::vector<engine::Vec2>& birds, const engine::Size& win,
                                          engine::Vec2& spot);

    // Props used, by index (a thrown ball counts when it is released).
    [[nodiscard]] int64_t getUses(int index) const;

private:
    [[nodiscard]] int chooseProp(GameTopLayer* top);
    // Where a ball catches most live birds in the hunt's field, and how many.
    [[nodiscard]] static int bestBallSpotInField(GameScene* scene, engine::Vec2& spot);
    // After a use the column stays out a few seconds, as a person leaves it, then folds.
    void lingerWithColumnOut(int64_t now);
    void endTurn(int64_t now);

    BotHand& hand;
    enum class Phase { Idle, Opening, Using, Closing } phase = Phase::Idle;
    int64_t nextTurnAt = 0;  // 0: not planned yet
    int64_t actAt = 0;       // the next tap of the turn waits for this
    int64_t giveUpAt = 0;    // a turn that cannot finish ends here
    // The aiming drag: from the button to the target in `dragSteps` moves.
    bool dragging = false;
    engine::Vec2 dragFrom;
    engine::Vec2 dragTo;
    int dragStep = 0;
    int dragSteps = 0;
    int dragIndex = -1;
    int64_t uses[5] = {};
};

}  // namespace platform
