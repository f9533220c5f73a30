#include "platform/autoplay/PropPlanner.h"

#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "hud/GameTopLayer.h"
#include "hud/SkillButton.h"
#include "platform/autoplay/BotHand.h"

using namespace engine;

namespace platform {

namespace {

// A ball is worth throwing onto at least this many birds.
constexpr int BALL_WORTH = 3;
// Birds counted for a ball: a little inside its 180 radius, as a person aims.
constexpr float BALL_REACH = 160.0f;
// Longest a prop turn may wait for the column before it is given up.
constexpr int64_t TURN_PATIENCE_MS = 6000;
// Half the width of the column a shot keeps clear of.
constexpr float COLUMN_HALF_WIDTH = 50.0f;

GameTopLayer* topBar() {
    GameScene* scene = GameScene::getSharedScene();
    return scene ? scene->getTopLayer() : nullptr;
}

// Every prop button stands at full size (the column has finished opening).
bool columnStandsOpen(GameTopLayer* top) {
    if (!top->isPropsOpen() || top->isPropButtonMoving()) return false;
    for (SkillButton* button : top->getPropButtons())
        if (button->getScaleX() < 1.0f || button->getNumberOfRunningActions() > 0) return false;
    return true;
}

// No prop button shows at all and the prop button stands at home.
bool columnFolded(GameTopLayer* top) {
    if (top->isPropsOpen() || top->isPropButtonMoving()) return false;
    for (SkillButton* button : top->getPropButtons())
        if (button->getScaleX() != 0.0f) return false;
    return true;
}

bool usable(const SkillButton* button) {
    return !button->isEmpty() && !button->isCoolingDown() && !button->isTouching();
}

}  // namespace

int64_t PropPlanner::getUses(int index) const { return index >= 0 && index < 5 ? uses[index] : 0; }

bool PropPlanner::isColumnPoint(const Vec2& point) {
    GameTopLayer* top = topBar();
    if (!top || top->getPropButtons().empty() || columnFolded(top)) return false;
    const Vec2 column = BotHand::worldPositionOf(top->getPropButtons().front());
    // Down to below the prop button where it stands when the column is out.
    const float bottom = column.y - top->propDropDistance - COLUMN_HALF_WIDTH;
    return point.x >= column.x - COLUMN_HALF_WIDTH && point.x <= column.x + COLUMN_HALF_WIDTH && point.y >= bottom;
}

int PropPlanner::bestBallSpot(const std::vector<Vec2>& birds, const Size& win, Vec2& spot) {
    std::vector<Vec2> live;
    for (const Vec2& p : birds)
        if (p.x >= 0.0f && p.x <= win.width && p.y >= 0.0f && p.y <= win.height) live.push_back(p);
    int best = 0;
    for (const Vec2& centre : live) {
        // A ball thrown on the column or the bars would be a drag onto a button.
        if (centre.y > 0.84f * win.height || centre.y < 0.16f * win.height || isColumnPoint(centre)) continue;
        int count = 0;
        for (const Vec2& other : live) count += (other - centre).length() < BALL_REACH ? 1 : 0;
        if (count > best) {
            best = count;
            spot = centre;
        }
    }
    return best;
}

int PropPlanner::bestBallSpotInField(GameScene* scene, Vec2& spot) {
    GameMainLayer* field = scene ? scene->getMainLayer() : nullptr;
    if (!field) return 0;
    std::vector<Vec2> birds;
    for (const AnimalItem* bird : field->birds)
        if (!bird->isAnimalDead() && bird->hasEntered) birds.push_back(bird->getPosition());
    return bestBallSpot(birds, Director::getInstance()->getWinSize(), spot);
}

int PropPlanner::chooseProp(GameTopLayer* top) {
    GameScene* scene = GameScene::getSharedScene();
    GameBottomLayer* bar = scene ? scene->getBottomLayer() : nullptr;
    std::vector<int> candidates;
    for (SkillButton* button : top->getPropButtons()) {
        if (!usable(button)) continue;
        const int index = button->getIndex();
        if (button->isAimed()) {
            Vec2 spot;
            if (bestBallSpotInField(scene, spot) < BALL_WORTH) continue;
        }
        // A free super shot during a super turn would only restart the turn.
        if (index == 3 && (!bar || bar->isSuperActive())) continue;
        candidates.push_back(index);
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(hand.randomBetween(0, static_cast<int64_t>(candidates.size()) - 1))];
}

void PropPlanner::lingerWithColumnOut(int64_t now) {
    phase = Phase::Closing;
    actAt = now + hand.randomBetween(3000, 20000);
    giveUpAt = actAt + TURN_PATIENCE_MS;
}

void PropPlanner::endTurn(int64_t now) {
    phase = Phase::Idle;
    nextTurnAt = now + hand.randomBetween(25000, 70000);
}

bool PropPlanner::cancelDrag() {
    if (!dragging) return false;
    hand.cancel();
    dragging = false;
    return true;
}

bool PropPlanner::continueDrag() {
    if (!dragging) return false;
    ++dragStep;
    const float share = static_cast<float>(dragStep) / static_cast<float>(dragSteps);
    if (dragStep < dragSteps) {
        hand.moveTo(dragFrom + (dragTo - dragFrom) * share);
        return true;
    }
    hand.moveTo(dragTo);
    hand.lift();
    dragging = false;
    ++uses[dragIndex];
    lingerWithColumnOut(QMTools::qmGetMillisecond());
    return true;
}

bool PropPlanner::play(GameScene* scene, int64_t now) {
    GameTopLayer* top = scene->getTopLayer();
    MenuItem* toggle = top ? top->getPropToggle() : nullptr;
    if (!top || !toggle) return false;
    if (nextTurnAt == 0) nextTurnAt = now + hand.randomBetween(15000, 40000);

    if (phase == Phase::Idle) {
        // A column left out (the bar slid away and back meanwhile) is folded before anything else.
        if (top->isPropsOpen() && !top->isPropButtonMoving() && scene->isBarsShown()) {
            hand.tap(BotHand::worldPositionOf(toggle));
            return true;
        }
        if (now < nextTurnAt) return false;
        bool any = false;
        for (SkillButton* button : top->getPropButtons()) any = any || usable(button);
        if (!any || !scene->isBarsShown() || !columnFolded(top)) {
            nextTurnAt = now + hand.randomBetween(10000, 20000);
            return false;
        }
        hand.tap(BotHand::worldPositionOf(toggle));
        phase = Phase::Opening;
        actAt = 0;
        giveUpAt = now + TURN_PATIENCE_MS;
        return true;
    }

    if (now >= giveUpAt) {
        // Something held the column (a panel, the bar sliding out): give the turn up, folding
        // the column if it stands open.
        if (columnStandsOpen(top) && scene->isBarsShown()) hand.tap(BotHand::worldPositionOf(toggle));
        endTurn(now);
        return true;
    }

    if (phase == Phase::Opening) {
        if (!columnStandsOpen(top)) return true;
        // A person looks at the column before choosing.
        if (actAt == 0) actAt = now + hand.randomBetween(BotHand::MIN_REACTION_MS * 3, BotHand::MAX_REACTION_MS * 2);
        if (now < actAt) return true;
        const int index = chooseProp(top);
        SkillButton* button = top->getPropButton(index);
        if (!button) {
            phase = Phase::Closing;
            actAt = now;
            return true;
        }
        const Vec2 at = BotHand::worldPositionOf(button);
        if (!button->isAimed()) {
            hand.tap(at);
            ++uses[index];
            lingerWithColumnOut(now);
            return true;
        }
        Vec2 spot;
        if (bestBallSpotInField(scene, spot) < 1) {
            const Size win = Director::getInstance()->getWinSize();
            spot = Vec2(0.5f * win.width, 0.55f * win.height);
        }
        hand.press(at);
        dragging = true;
        dragFrom = at;
        dragTo = spot;
        dragStep = 0;
        dragSteps = static_cast<int>(hand.randomBetween(12, 25));
        dragIndex = index;
        phase = Phase::Using;
        return true;
    }

    if (phase == Phase::Closing) {
        if (columnFolded(top)) {
            endTurn(now);
            return false;
        }
        // The column may stay out a while; the hunt goes on beside it.
        if (now < actAt) return false;
        if (columnStandsOpen(top) && scene->isBarsShown()) {
            hand.tap(BotHand::worldPositionOf(toggle));
            // The next tap of the turn, if the fold does not come, waits out another reaction.
            actAt = now + 2000;
        }
        return true;
    }
    // Using: the drag runs from continueDrag.
    return true;
}

}  // namespace platform
