/*
 * Plays the bot's side of the tutorial, with at most one tap or drag per call of play(). It makes
 * no move before the action time kept in ScreenLog or while the fan moves; after that the step
 * number picks the move. Each move sets the action time a random delay ahead, which spaces the
 * moves out. Shots and drags get their point from target(); when that finds no bird the time stays
 * as it is, so the next call tries again.
 */
#include "platform/autoplay/TutorialPlanner.h"

#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"
#include "field/AnimalItem.h"
#include "menus/TutorialsLayer.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/HuntPlanner.h"
#include "platform/autoplay/ScreenLog.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace platform {

bool TutorialPlanner::target(TutorialsLayer* tutorial, float leadSeconds, Vec2& aim) {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 cannon = tutorial->cannon->getPosition();
    const AnimalItem* best = nullptr;
    float bestDistance = 0.0f;
    for (const AnimalItem* bird : tutorial->birds) {
        const Vec2 p = bird->getPosition();
        if (bird->isAnimalDead() || p.x < 0.2f * win.width || p.x > 0.85f * win.width) continue;
        const float distance = std::fabs(p.x - 0.5f * win.width);
        if (!best || distance < bestDistance) {
            best = bird;
            bestDistance = distance;
        }
    }
    if (!best) return false;
    const Vec2 p = best->getPosition();
    // A thrown ball lands when the finger lifts.
    const float seconds = leadSeconds >= 0.0f ? leadSeconds : (p - cannon).length() / HuntPlanner::SHOT_SPEED;
    aim = Vec2(p.x - BIRD_SPEED * seconds, p.y);
    return true;
}

void TutorialPlanner::play(TutorialsLayer* tutorial, int64_t now) {
    const int stepNow = tutorial->step;
    // Runs once per step. The later of the two times is kept, so a longer wait already set is not
    // cut short.
    if (stepNow != lastStep) {
        lastStep = stepNow;
        // Each step's tip is read first.
        screens.setActionAt(std::max(screens.getActionAt(), now + hand.randomBetween(900, 1600)));
    }
    if (now < screens.getActionAt() || tutorial->fanMoving) return;
    const Size win = Director::getInstance()->getWinSize();
    Node* element = tutorial->getStepElement(stepNow);
    const Vec2 centre(0.5f * win.width, 0.5f * win.height);
    Vec2 aim;
    switch (stepNow) {
        case 4:
        case 12:
        case 13:
        case 14:
        case 15:
            if (element && tutorial->progress == 0) hand.tap(element->getPosition());
            screens.setActionAt(now + hand.randomBetween(600, 900));
            return;
        case 5:
        case 8:
        case 9: {
            // Progress 0 calls for the element; at 1, steps 5 and 8 go on to shoot, while step 9
            // only waits.
            if (tutorial->progress == 0) {
                if (element) hand.tap(element->getPosition());
                screens.setActionAt(now + hand.randomBetween(500, 800));
                return;
            }
            if (stepNow == 9 || tutorial->progress >= 2) return;
            const bool super = tutorial->weaponKind == TutorialsLayer::SUPER_KIND;
            if (now - tutorial->lastShotTime <
                (super ? TutorialsLayer::SUPER_SHOT_GAP_MS : TutorialsLayer::SHOT_GAP_MS))
                return;
            // The lightning needs its 1.9 s of charge: aim where the bird will be then.
            if (!target(tutorial, super ? 2.0f : -1.0f, aim)) return;
            hand.tap(aim);
            ++shotTaps;
            screens.setActionAt(now + hand.randomBetween(BotHand::MIN_REACTION_MS, BotHand::MAX_REACTION_MS));
            return;
        }
        case 6:
        case 7: {
            if (!element || tutorial->progress >= 2) return;
            // About a third of a second from the prop to the bird.
            constexpr int DRAG_FRAMES = 16;
            if (!target(tutorial, DRAG_FRAMES * 0.02f, aim)) return;
            // The lead is 16 * 0.02 = 0.32 s, so the drag ends 25.6 units left of the bird's
            // present place.
            hand.drag(element->getPosition(), aim, DRAG_FRAMES);
            screens.setActionAt(now + hand.randomBetween(1200, 1800));
            return;
        }
        default:
            // Steps that move on with a touch anywhere, and the last one, which leaves.
            hand.tap(Vec2(centre.x + static_cast<float>(hand.randomBetween(-120, 120)),
                          centre.y + static_cast<float>(hand.randomBetween(-60, 60))));
            screens.setActionAt(now + hand.randomBetween(400, 700));
            return;
    }
}

}  // namespace platform
