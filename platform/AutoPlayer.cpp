#include "platform/AutoPlayer.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "hud/GameBottomLayer.h"
#include "widgets/PromptLayer.h"
#include "menus/MenuLayer.h"
#include "menus/TutorialsLayer.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/TutorialsScene.h"

using namespace engine;

namespace platform {

namespace {

template <typename T>
T* layerOf(Scene* scene) {
    for (Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(uint32_t seed) : hand(seed) {}

AutoPlayer::~AutoPlayer() {
    stop();
    ledger.close();
}

void AutoPlayer::start() {
    if (started) return;
    started = true;
    Director::getInstance()->addFrameService(this, [this]() { step(); });
}

void AutoPlayer::stop() {
    if (!started) return;
    started = false;
    if (Director* director = Director::getInstanceIfExists()) {
        // A ball still being aimed is taken back; a click half made is finished.
        if (!props.cancelDrag() && hand.isTouchDown()) hand.releasePending();
        director->removeFrameService(this);
    }
}

void AutoPlayer::step() {
    ledger.beginFrame();
    panels.lookAt(Director::getInstance()->getRunningScene());
    struct EndOfFrame {
        GoldLedger& ledger;
        ~EndOfFrame() { ledger.endFrame(); }
    } endOfFrame{ledger};
    if (hand.continueDrag()) return;
    // A click is a press and, one frame later, a release at the same place.
    if (hand.isTouchDown()) {
        hand.releasePending();
        return;
    }
    if (props.continueDrag()) return;
    if (dialogs.play()) return;
    if (playScreens()) return;
    GameScene* scene = GameScene::getSharedScene();
    if (!scene || Director::getInstance()->getRunningScene() != scene) return;
    playHunt(scene);
}

bool AutoPlayer::playScreens() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return true;
    if (screens.note(scene, QMTools::qmGetMillisecond())) {
        // A new screen is looked at before it is touched.
        screens.setActionAt(QMTools::qmGetMillisecond() + hand.randomBetween(700, 1200));
        tutorial.enterScreen();
    }
    if (scene == GameScene::getSharedScene()) return false;
    const int64_t now = QMTools::qmGetMillisecond();
    if (auto* menuScene = dynamic_cast<MenuScene*>(scene)) {
        if (MenuLayer* layer = layerOf<MenuLayer>(menuScene)) menu.play(layer, now);
    } else if (auto* tutorialScene = dynamic_cast<TutorialsScene*>(scene)) {
        if (TutorialsLayer* layer = layerOf<TutorialsLayer>(tutorialScene)) tutorial.play(layer, now);
    } else if (dynamic_cast<RoomSelectScene*>(scene)) {
        room.play(scene, now);
    }
    return true;
}

void AutoPlayer::playHunt(GameScene* scene) {
    GameMainLayer* field = scene->getMainLayer();
    GameBottomLayer* bar = scene->getBottomLayer();
    if (!field || !bar) return;
    const int64_t now = hunt.beginFrame(field);
    if (Node* panel = scene->getChildByTag(PANEL_TAG)) {
        panels.play(panel, now);
        return;
    }
    // A message box waiting for a touch is dismissed like a player would, after reading it; one
    // that closes by itself (a level-up) is played through.
    auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG));
    if (tasks.playOpenEggGame(scene, prompt, now)) return;
    if (prompt && prompt->type == PROMPT_TOUCH_CLOSE) {
        hunt.dismissPrompt(now);
        return;
    }
    if (tasks.playEggs(scene, now)) return;
    if (bar->isChooserBusy()) return;
    if (!bar->isChooserOpen() && tasks.peekAtTask(scene, now)) return;
    tasks.readTask(scene);
    if (bar->isChooserOpen()) {
        hunt.pressChosenWeapon(bar, now);
        return;
    }
    if (props.play(scene, now)) return;
    if (panels.startOuting(bar, now)) return;
    hunt.play(field, bar, now);
}

}  // namespace platform
