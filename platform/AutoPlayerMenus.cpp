// The bot's way from the first screen to the hunt: the menu, the tutorial and room selection,
// each played through the real touch path with a person's pauses.
#include "platform/AutoPlayer.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "field/AnimalItem.h"
#include "field/GameScene.h"
#include "menus/MapPanel.h"
#include "menus/MenuLayer.h"
#include "menus/RoomSelectLayer.h"
#include "menus/TutorialsLayer.h"
#include "progression/GameData.h"
#include "shell/LoadingScene.h"
#include "shell/MenuScene.h"
#include "shell/RoomSelectScene.h"
#include "shell/SplashScene.h"
#include "shell/TutorialsScene.h"
#include "widgets/PromptLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace platform {

namespace {

template <typename T>
T* layerOf(Scene* scene) {
    for (Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

const char* sceneName(const Scene* scene) {
    if (dynamic_cast<const SplashScene*>(scene)) return "splash";
    if (dynamic_cast<const MenuScene*>(scene)) return "menu";
    if (dynamic_cast<const LoadingScene*>(scene)) return "loading";
    if (dynamic_cast<const TutorialsScene*>(scene)) return "tutorial";
    if (dynamic_cast<const RoomSelectScene*>(scene)) return "room";
    if (dynamic_cast<const GameScene*>(scene)) return "game";
    return "other";
}

// Birds of the tutorial fly straight to the left at 4 units a tick.
constexpr float TUTORIAL_BIRD_SPEED = 80.0f;
constexpr int BACK_KEY = 6;

}  // namespace

std::string AutoPlayer::describeScenesPassed() const {
    std::string text;
    for (size_t i = 0; i < scenesPassed.size(); ++i) {
        const double seconds = static_cast<double>(sceneEnteredMs[i] - sceneEnteredMs[0]) / 1000.0;
        text += (i == 0 ? "" : " > ") + scenesPassed[i] + QMTools::getFormattedString(" %.1fs", seconds);
    }
    return text.empty() ? "none" : text;
}

void AutoPlayer::noteScene(Scene* scene) {
    if (scene == lastScene) return;
    lastScene = scene;
    scenesPassed.emplace_back(sceneName(scene));
    sceneEnteredMs.push_back(QMTools::qmGetMillisecond());
    // A new screen is looked at before it is touched.
    screenActionAt = QMTools::qmGetMillisecond() + randomBetween(700, 1200);
    lastTutorialStep = -2;
}

void AutoPlayer::drag(const Vec2& from, const Vec2& to, int frames) {
    dragPath.clear();
    const int steps = frames < 2 ? 2 : frames;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        dragPath.push_back(from + (to - from) * t);
    }
    dragIndex = 0;
    continueDrag();
}

bool AutoPlayer::continueDrag() {
    if (dragIndex >= dragPath.size()) return false;
    View* view = Director::getInstance()->getOpenGLView();
    const Vec2 pixel = view->designToPixel(dragPath[dragIndex]);
    if (dragIndex == 0) {
        view->handleTouchesBegin(0, pixel.x, pixel.y);
    } else if (dragIndex + 1 < dragPath.size()) {
        view->handleTouchesMove(0, pixel.x, pixel.y);
    } else {
        view->handleTouchesEnd(0, pixel.x, pixel.y);
    }
    ++dragIndex;
    return true;
}

bool AutoPlayer::playScreens() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) return true;
    noteScene(scene);
    if (scene == GameScene::getSharedScene()) return false;
    const int64_t now = QMTools::qmGetMillisecond();
    // The platform's dialogs and the interstitials are answered before this (AutoPlayerTour.cpp).
    if (auto* menu = dynamic_cast<MenuScene*>(scene)) {
        if (MenuLayer* layer = layerOf<MenuLayer>(menu)) playMenu(layer, now);
    } else if (auto* tutorial = dynamic_cast<TutorialsScene*>(scene)) {
        if (TutorialsLayer* layer = layerOf<TutorialsLayer>(tutorial)) playTutorial(layer, now);
    } else if (dynamic_cast<RoomSelectScene*>(scene)) {
        playRoomSelection(scene, now);
    }
    return true;
}

void AutoPlayer::playMenu(MenuLayer* menu, int64_t now) {
    if (now < screenActionAt) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    const Size win = Director::getInstance()->getWinSize();
    if (menuOuting(menu, now)) return;
    // A panel left open is closed with the back key, as a player leaves it.
    if (auto* panel = dynamic_cast<QMExitableLayer*>(scene->getChildByTag(PANEL_TAG))) {
        if (!panel->isQuitting()) {
            View* view = Director::getInstance()->getOpenGLView();
            view->handleKey(BACK_KEY, true);
            view->handleKey(BACK_KEY, false);
        }
        screenActionAt = now + randomBetween(900, 1400);
        return;
    }
    // The daily reward's message is read, then touched away (on the title, clear of the buttons).
    if (auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG))) {
        if (prompt->type == PROMPT_TOUCH_CLOSE && !prompt->isHiding()) tap(Vec2(0.5f * win.width, 0.66f * win.height));
        screenActionAt = now + randomBetween(700, 1100);
        return;
    }
    Node* start = menu->getMainItem(0);
    if (!start || start->getScale() < 0.99f) return;
    tap(start->getParent()->convertToWorldSpace(start->getPosition()));
    screenActionAt = now + randomBetween(1500, 2500);
}

bool AutoPlayer::tutorialTarget(TutorialsLayer* tutorial, float leadSeconds, Vec2& aim) {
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
    // A shot flies about 500 units a second; a thrown ball lands when the finger lifts.
    const float seconds = leadSeconds >= 0.0f ? leadSeconds : (p - cannon).length() / SHOT_SPEED;
    aim = Vec2(p.x - TUTORIAL_BIRD_SPEED * seconds, p.y);
    return true;
}

void AutoPlayer::playTutorial(TutorialsLayer* tutorial, int64_t now) {
    const int stepNow = tutorial->step;
    if (stepNow != lastTutorialStep) {
        lastTutorialStep = stepNow;
        // Each step's tip is read first.
        screenActionAt = std::max(screenActionAt, now + randomBetween(900, 1600));
    }
    if (now < screenActionAt || tutorial->fanMoving) return;
    const Size win = Director::getInstance()->getWinSize();
    Node* element = tutorial->getStepElement(stepNow);
    const Vec2 centre(0.5f * win.width, 0.5f * win.height);
    Vec2 aim;
    switch (stepNow) {
        case 4: case 12: case 13: case 14: case 15:
            if (element && tutorial->progress == 0) tap(element->getPosition());
            screenActionAt = now + randomBetween(600, 900);
            return;
        case 5: case 8: case 9: {
            if (tutorial->progress == 0) {
                if (element) tap(element->getPosition());
                screenActionAt = now + randomBetween(500, 800);
                return;
            }
            if (stepNow == 9 || tutorial->progress >= 2) return;
            const bool super = tutorial->weaponKind == TutorialsLayer::SUPER_KIND;
            if (now - tutorial->lastShotTime < (super ? TutorialsLayer::SUPER_SHOT_GAP_MS : TutorialsLayer::SHOT_GAP_MS)) return;
            // The lightning needs its 1.9 s of charge: aim where the bird will be then.
            if (!tutorialTarget(tutorial, super ? 2.0f : -1.0f, aim)) return;
            tap(aim);
            ++shotTaps;
            screenActionAt = now + randomBetween(MIN_REACTION_MS, MAX_REACTION_MS);
            return;
        }
        case 6: case 7: {
            if (!element || tutorial->progress >= 2) return;
            // About a third of a second from the prop to the bird.
            constexpr int DRAG_FRAMES = 16;
            if (!tutorialTarget(tutorial, DRAG_FRAMES * 0.02f, aim)) return;
            drag(element->getPosition(), aim, DRAG_FRAMES);
            screenActionAt = now + randomBetween(1200, 1800);
            return;
        }
        default:
            // Steps that move on with a touch anywhere, and the last one, which leaves.
            tap(Vec2(centre.x + static_cast<float>(randomBetween(-120, 120)), centre.y + static_cast<float>(randomBetween(-60, 60))));
            screenActionAt = now + randomBetween(400, 700);
            return;
    }
}

void AutoPlayer::playRoomSelection(Scene* scene, int64_t now) {
    if (now < screenActionAt) return;
    auto* layer = layerOf<RoomSelectLayer>(scene);
    MapPanel* panel = layer ? layer->getMapPanel() : nullptr;
    if (!panel || panel->isMoving()) return;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(0.5f * win.width, 0.5f * win.height);
    const int wanted = mapForThisVisit();
    const int current = panel->getCurrentIndex();
    if (current == wanted) {
        tap(centre);
        screenActionAt = now + randomBetween(2000, 3000);
        return;
    }
    // A swipe to the left shows the next card, to the right the one before.
    const float way = current < wanted ? -1.0f : 1.0f;
    drag(centre - Vec2(way * 120.0f, 0.0f), centre + Vec2(way * 120.0f, 0.0f), 12);
    screenActionAt = now + randomBetween(900, 1300);
}

}  // namespace platform
