// What stands between the bot and the game, answered as a player does: the platform's dialogs
// (review and share requests, tips, house-ad and update offers, the quit question) and the house
// interstitials. Each is read for a moment, then touched away through the real touch path.
#include "platform/AutoPlayer.h"

#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/DesktopBridge.h"
#include "platform/DesktopOverlay.h"

#include <string>

using namespace engine;

namespace platform {

namespace {

Node* findNamed(Node* root, const std::string& name) {
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNamed(child, name)) return found;
    return nullptr;
}

Vec2 worldPositionOf(const Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

bool AutoPlayer::answerOverlays() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    Node* dialog = scene->getChildByTag(DesktopOverlay::DIALOG_TAG);
    QMInterstitialNode* interstitial = nullptr;
    if (!dialog) {
        for (Node* child : scene->getChildren())
            if ((interstitial = dynamic_cast<QMInterstitialNode*>(child))) break;
    }
    if (!dialog && !interstitial) {
        overlayActionAt = 0;
        return false;
    }
    const int64_t now = QMTools::qmGetMillisecond();
    // Read first.
    if (overlayActionAt == 0) overlayActionAt = now + randomBetween(700, 1600);
    if (now < overlayActionAt) return true;
    overlayActionAt = now + randomBetween(800, 1300);
    if (interstitial) {
        // The close mark sits on the picture's top-right corner; a touch just outside the
        // picture closes the ad without opening its link.
        if (Sprite* picture = interstitial->getPicture()) {
            const Rect box = picture->getBoundingBox();
            tap(interstitial->convertToWorldSpace(Vec2(box.getMaxX() + 8.0f, box.getMaxY() + 8.0f)));
            ++overlaysAnswered;
        }
        return true;
    }
    // Sometimes the yes (review, share, ok), sometimes the no (later, cancel). A link is never
    // opened (that starts a browser) and the game is never quit from here.
    const bool yes = randomBetween(0, 1) == 0;
    const char* const yesAnswers[] = {"review", "share", "ok"};
    const char* const noAnswers[] = {"later", "cancel", "ok"};
    for (const char* answer : yes ? yesAnswers : noAnswers) {
        if (Node* button = findNamed(dialog, DesktopBridge::buttonText(answer))) {
            tap(worldPositionOf(button));
            ++overlaysAnswered;
            if (yes && answer != yesAnswers[2]) ++positiveAnswers;
            return true;
        }
    }
    for (const char* answer : yes ? noAnswers : yesAnswers) {
        if (Node* button = findNamed(dialog, DesktopBridge::buttonText(answer))) {
            tap(worldPositionOf(button));
            ++overlaysAnswered;
            return true;
        }
    }
    // One that cannot be put off (a forced update) is left alone.
    return true;
}

}  // namespace platform
