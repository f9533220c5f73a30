#include "platform/AutoPlayer.h"

#include "engine/app/Director.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/View.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "field/AnimalItem.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "hud/GameTopLayer.h"
#include "hud/SkillButton.h"
#include "progression/GameData.h"

#include <vector>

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

Vec2 worldOf(Node* node) { return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition(); }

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

int64_t AutoPlayer::getPropUses(int index) const { return index >= 0 && index < 5 ? propUses[index] : 0; }

bool AutoPlayer::isPropColumnPoint(const Vec2& point) {
    GameTopLayer* top = topBar();
    if (!top || top->getPropButtons().empty() || columnFolded(top)) return false;
    const Vec2 column = worldOf(top->getPropButtons().front());
    // Down to below the prop button where it stands when the column is out.
    const float bottom = column.y - top->propDropDistance - COLUMN_HALF_WIDTH;
    return point.x >= column.x - COLUMN_HALF_WIDTH && point.x <= column.x + COLUMN_HALF_WIDTH && point.y >= bottom;
}

int AutoPlayer::bestBallSpot(GameMainLayer* field, Vec2& spot) const {
    const Size win = Director::getInstance()->getWinSize();
    std::vector<Vec2> live;
    for (const AnimalItem* bird : field->birds) {
        if (bird->isAnimalDead() || !bird->hasEntered) continue;
        const Vec2 p = bird->getPosition();
        if (p.x < 0.0f || p.x > win.width || p.y < 0.0f || p.y > win.height) continue;
        live.push_back(p);
    }
    int best = 0;
    for (const Vec2& centre : live) {
        // A ball thrown on the column or the bars would be a drag onto a button.
        if (centre.y > 0.84f * win.height || centre.y < 0.16f * win.height || isPropColumnPoint(centre)) continue;
        int count = 0;
        for (const Vec2& other : live) count += (other - centre).length() < BALL_REACH ? 1 : 0;
        if (count > best) {
            best = count;
            spot = centre;
        }
    }
    return best;
}

int AutoPlayer::choosePropToUse(GameTopLayer* top) {
    GameScene* scene = GameScene::getSharedScene();
    GameBottomLayer* bar = scene ? scene->getBottomLayer() : nullptr;
    GameMainLayer* field = scene ? scene->getMainLayer() : nullptr;
    std::vector<int> candidates;
    for (SkillButton* button : top->getPropButtons()) {
        if (!usable(button)) continue;
        const int index = button->getIndex();
        if (button->isAimed()) {
            Vec2 spot;
            if (!field || bestBallSpot(field, spot) < BALL_WORTH) continue;
        }
        // A free super shot during a super turn would only restart the turn.
        if (index == 3 && (!bar || bar->isSuperActive())) continue;
        candidates.push_back(index);
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(randomBetween(0, static_cast<int64_t>(candidates.size()) - 1))];
}

void AutoPlayer::lingerWithColumnOut(int64_t now) {
    propTurn.phase = PropTurn::Phase::Closing;
    propTurn.actAt = now + randomBetween(3000, 20000);
    propTurn.giveUpAt = propTurn.actAt + TURN_PATIENCE_MS;
}

void AutoPlayer::endPropTurn(int64_t now) {
    propTurn.phase = PropTurn::Phase::Idle;
    propTurn.nextTurnAt = now + randomBetween(25000, 70000);
}

bool AutoPlayer::stepPropDrag() {
    if (!propTurn.dragging) return false;
    View* view = Director::getInstance()->getOpenGLView();
    ++propTurn.dragStep;
    const float share = static_cast<float>(propTurn.dragStep) / static_cast<float>(propTurn.dragSteps);
    if (propTurn.dragStep < propTurn.dragSteps) {
        touchPoint = propTurn.dragFrom + (propTurn.dragTo - propTurn.dragFrom) * share;
        const Vec2 pixel = view->designToPixel(touchPoint);
        view->handleTouchesMove(0, pixel.x, pixel.y);
        return true;
    }
    touchPoint = propTurn.dragTo;
    const Vec2 pixel = view->designToPixel(touchPoint);
    view->handleTouchesMove(0, pixel.x, pixel.y);
    view->handleTouchesEnd(0, pixel.x, pixel.y);
    propTurn.dragging = false;
    ++propUses[propTurn.dragIndex];
    const int64_t now = QMTools::qmGetMillisecond();
    lingerWithColumnOut(now);
    return true;
}

bool AutoPlayer::stepProps(GameScene* scene, int64_t now) {
    GameTopLayer* top = scene->getTopLayer();
    MenuItem* toggle = top ? top->getPropToggle() : nullptr;
    if (!top || !toggle) return false;
    if (propTurn.nextTurnAt == 0) propTurn.nextTurnAt = now + randomBetween(15000, 40000);
    using Phase = PropTurn::Phase;

    if (propTurn.phase == Phase::Idle) {
        // A column left out (the bar slid away and back meanwhile) is folded before anything else.
        if (top->isPropsOpen() && !top->isPropButtonMoving() && scene->isBarsShown()) {
            tap(worldOf(toggle));
            return true;
        }
        if (now < propTurn.nextTurnAt) return false;
        bool any = false;
        for (SkillButton* button : top->getPropButtons()) any = any || usable(button);
        if (!any || !scene->isBarsShown() || !columnFolded(top)) {
            propTurn.nextTurnAt = now + randomBetween(10000, 20000);
            return false;
        }
        tap(worldOf(toggle));
        propTurn.phase = Phase::Opening;
        propTurn.actAt = 0;
        propTurn.giveUpAt = now + TURN_PATIENCE_MS;
        return true;
    }

    if (now >= propTurn.giveUpAt) {
        // Something held the column (a panel, the bar sliding out): give the turn up, folding
        // the column if it stands open.
        if (columnStandsOpen(top) && scene->isBarsShown()) tap(worldOf(toggle));
        endPropTurn(now);
        return true;
    }

    if (propTurn.phase == Phase::Opening) {
        if (!columnStandsOpen(top)) return true;
        // A person looks at the column before choosing.
        if (propTurn.actAt == 0) propTurn.actAt = now + randomBetween(MIN_REACTION_MS * 3, MAX_REACTION_MS * 2);
        if (now < propTurn.actAt) return true;
        const int index = choosePropToUse(top);
        SkillButton* button = top->getPropButton(index);
        if (!button) {
            propTurn.phase = Phase::Closing;
            propTurn.actAt = now;
            return true;
        }
        const Vec2 at = worldOf(button);
        if (!button->isAimed()) {
            tap(at);
            ++propUses[index];
            lingerWithColumnOut(now);
            return true;
        }
        Vec2 spot;
        if (bestBallSpot(scene->getMainLayer(), spot) < 1) spot = Vec2(0.5f * Director::getInstance()->getWinSize().width, 0.55f * Director::getInstance()->getWinSize().height);
        View* view = Director::getInstance()->getOpenGLView();
        const Vec2 pixel = view->designToPixel(at);
        view->handleTouchesBegin(0, pixel.x, pixel.y);
        touchPoint = at;
        propTurn.dragging = true;
        propTurn.dragFrom = at;
        propTurn.dragTo = spot;
        propTurn.dragStep = 0;
        propTurn.dragSteps = static_cast<int>(randomBetween(12, 25));
        propTurn.dragIndex = index;
        propTurn.phase = Phase::Using;
        return true;
    }

    if (propTurn.phase == Phase::Closing) {
        if (columnFolded(top)) {
            endPropTurn(now);
            return false;
        }
        // The column may stay out a while; the hunt goes on beside it.
        if (now < propTurn.actAt) return false;
        if (columnStandsOpen(top) && scene->isBarsShown()) {
            tap(worldOf(toggle));
            // The next tap of the turn, if the fold does not come, waits out another reaction.
            propTurn.actAt = now + 2000;
        }
        return true;
    }
    // Using: the drag runs from stepPropDrag.
    return true;
}

}  // namespace platform
