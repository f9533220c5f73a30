/*
 * Looks in the running scene for a tagged dialog, or else for an interstitial among the scene's
 * direct children, and taps it away after a random delay. While either is up, play() returns true
 * even on frames without a tap, so the caller leaves the frame to it. The timer actionAt carries
 * the wait between calls, with 0 meaning that nothing is being waited on.
 */
#include "platform/autoplay/DialogPlanner.h"

#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/DesktopBridge.h"
#include "platform/DesktopOverlay.h"
#include "platform/autoplay/BotHand.h"

#include <string>

using namespace engine;

namespace platform {

namespace {

// Depth first, the root itself included; the first match in child order wins.
Node* findNamed(Node* root, const std::string& name) {
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNamed(child, name)) return found;
    return nullptr;
}

}  // namespace

bool DialogPlanner::play() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    Node* dialog = scene->getChildByTag(DesktopOverlay::DIALOG_TAG);
    QMInterstitialNode* interstitial = nullptr;
    if (!dialog) {
        for (Node* child : scene->getChildren())
            if ((interstitial = dynamic_cast<QMInterstitialNode*>(child))) break;
    }
    if (!dialog && !interstitial) {
        // Gives the next dialog a fresh reading delay.
        actionAt = 0;
        return false;
    }
    const int64_t now = QMTools::qmGetMillisecond();
    // Read first.
    if (actionAt == 0) actionAt = now + hand.randomBetween(700, 1600);
    if (now < actionAt) return true;
    // Moved on before the touch, so one that stays up is tried again after 800 to 1300 ms, not on
    // each frame.
    actionAt = now + hand.randomBetween(800, 1300);
    if (interstitial) {
        // The close mark sits on the picture's top-right corner; a touch just outside the
        // picture closes the ad without opening its link.
        if (Sprite* picture = interstitial->getPicture()) {
            const Rect box = picture->getBoundingBox();
            hand.tap(interstitial->convertToWorldSpace(Vec2(box.getMaxX() + 8.0f, box.getMaxY() + 8.0f)));
            ++answered;
        }
        return true;
    }
    const bool yes = hand.randomBetween(0, 1) == 0;
    const char* const yesAnswers[] = {"review", "share", "ok"};
    const char* const noAnswers[] = {"later", "cancel", "ok"};
    // Tried in order, so "ok" is pressed only when neither of the choices before it has a button.
    for (const char* answer : yes ? yesAnswers : noAnswers) {
        if (Node* button = findNamed(dialog, DesktopBridge::buttonText(answer))) {
            hand.tap(BotHand::worldPositionOf(button));
            ++answered;
            // Compares pointers, which works because answer was copied out of this same array. A
            // plain "ok" is not counted as positive.
            if (yes && answer != yesAnswers[2]) ++positiveAnswers;
            return true;
        }
    }
    // The drawn side has no button here, so the other side is tried; this counts as answered,
    // never as positive.
    for (const char* answer : yes ? noAnswers : yesAnswers) {
        if (Node* button = findNamed(dialog, DesktopBridge::buttonText(answer))) {
            hand.tap(BotHand::worldPositionOf(button));
            ++answered;
            return true;
        }
    }
    // One that cannot be put off (a forced update) is left alone.
    return true;
}

}  // namespace platform
