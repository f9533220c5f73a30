/*
 * Runs the map selection screen around a MapPanel, which holds the cards and says which one is
 * current. init adds the artwork, arrows, panel and page dots, then starts controlLoop and the
 * touch and key listeners. An arrow press asks the panel whether it can slide and then tells it
 * to. controlLoop polls the panel's index each frame, and when it differs from activeDot it moves
 * the lit dot and dims or lights the arrows. The close button and the back key share onQuit, which
 * goes to the menu scene.
 */
#include "menus/RoomSelectLayer.h"

#include "ccgamelibs/QMBtnAdNode.h"
#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "menus/MapPanel.h"
#include "shell/GameLogic.h"

#include <string>

using namespace engine;

namespace {

constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
constexpr const char* DOT_ON = "dot_positive.png";
constexpr const char* DOT_OFF = "dot_negitive.png";

// One frame used twice; the pressed copy at half opacity.
MenuItemSprite* frameButton(const char* frame, const MenuItem::Callback& callback) {
    // Each state needs a sprite of its own: fading a shared one would dim the unpressed look as
    // well.
    Sprite* up = Sprite::createWithSpriteFrameName(frame);
    Sprite* down = Sprite::createWithSpriteFrameName(frame);
    if (!up || !down) return nullptr;
    down->setOpacity(128);
    return MenuItemSprite::create(up, down, callback);
}

}  // namespace

RoomSelectLayer::RoomSelectLayer() = default;

RoomSelectLayer::~RoomSelectLayer() = default;

bool RoomSelectLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;

    Sprite* background = Sprite::create("imgs/menu_bg.png");
    Sprite* topBar = Sprite::createWithSpriteFrameName("roomselect_top_bg.png");
    Sprite* title =
        Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg("str_titleroomselect.png"));
    if (!background || !topBar || !title) return false;
    background->setPosition(w / 2, h / 2);
    addChild(background);
    topBar->setAnchorPoint({0.5f, 1.0f});
    topBar->setPosition(w / 2, h);
    addChild(topBar);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(w / 2, h);
    addChild(title);

    // The left arrow is tied to onArrowRight, which calls moveLeft, and the right arrow to
    // onArrowLeft, which calls moveRight. Keep these crossed pairs together when renaming or
    // rewiring.
    MenuItemSprite* back = frameButton("arrow_left.png", [this](Ref* sender) { onArrowRight(sender); });
    MenuItemSprite* forward = frameButton("arrow_right.png", [this](Ref* sender) { onArrowLeft(sender); });
    MenuItemSprite* close = frameButton("btn_closeroomselect.png", [this](Ref* sender) { onQuit(sender); });
    if (!back || !forward || !close) return false;
    back->setPosition(0.12f * w, 0.5f * h);
    forward->setPosition(0.9f * w, 0.5f * h);
    close->setPosition(0.1f * w, 0.1f * h);
    Menu* menu = Menu::create(back, forward, close);
    if (!menu) return false;
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    backArrow = back;
    forwardArrow = forward;

    Sprite* frame = Sprite::createWithSpriteFrameName("map_bg.png");
    if (!frame) return false;
    frame->setPosition(w / 2, h / 2);
    // At z-order 10 the frame stays above the map panel, which is added after it at the default
    // order.
    addChild(frame, 10);

    mapPanel = MapPanel::create();
    if (!mapPanel) return false;
    addChild(mapPanel);
    // The index is read before the dots are made, so the loop below lights the matching one and
    // controlLoop starts from the same value.
    activeDot = mapPanel->getCurrentIndex();
    refreshArrows();

    for (int k = 0; k < static_cast<int>(dots.size()); ++k) {
        Sprite* dot = Sprite::createWithSpriteFrameName(k == activeDot ? DOT_ON : DOT_OFF);
        if (!dot) return false;
        // The dots share the middle half of the width, one eighth apart: at w = 800 they stand at
        // 250, 350, 450 and 550, centred on 400.
        dot->setPosition(w / 4 + (static_cast<float>(k) + 0.5f) * w / 8, 0.1f * h);
        addChild(dot);
        dots[static_cast<size_t>(k)] = dot;
    }

    addButtonAd(0.85f * w, 0.1f * h, 10);

    // An interval of 0 runs the check on each frame. It starts after the dots are filled, since
    // controlLoop uses them without a null check.
    schedule(&RoomSelectLayer::controlLoop, 0.0f);
    QMSoundEngine::playBGM("sound/bgm_menu.mp3", false);

    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void RoomSelectLayer::addButtonAd(float x, float y, int zOrder) {
    QMBtnAdNode* ad = QMBtnAdNode::create();
    ad->setPosition(x, y);
    addChild(ad, zOrder);
    ad->updateBtnNode();
}

// An arrow that cannot slide (at the end, or while the strip moves) stays silent.
void RoomSelectLayer::onArrowRight(Ref*) {
    if (!mapPanel->canMoveLeft()) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    mapPanel->moveLeft();
}

void RoomSelectLayer::onArrowLeft(Ref*) {
    if (!mapPanel->canMoveRight()) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    mapPanel->moveRight();
}

void RoomSelectLayer::onQuit(Ref*) {
    QMSoundEngine::playGameEffect(SOUND_IN);
    GameLogic::getInstance()->gotoSceneById(SCENE_MENU);
}

void RoomSelectLayer::onKeyReleased(EventKeyboard::KeyCode key, Event*) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    onQuit(nullptr);
}

void RoomSelectLayer::controlLoop(float) {
    const int index = mapPanel->getCurrentIndex();
    if (index == activeDot) return;
    // Both indices must stay within the four dots. The early return above keeps frames with no
    // change free of sprite work.
    dots[static_cast<size_t>(activeDot)]->setSpriteFrame(DOT_OFF);
    dots[static_cast<size_t>(index)]->setSpriteFrame(DOT_ON);
    activeDot = index;
    refreshArrows();
}

// By the card in the middle, not by the slide under way, so that an arrow does not flicker.
void RoomSelectLayer::refreshArrows() {
    const int index = mapPanel->getCurrentIndex();
    // Dimming is for the eye only: at index 0 the back arrow falls to opacity 90, while the
    // canMoveLeft test in onArrowRight is what stops the slide.
    if (backArrow) backArrow->setOpacity(index > 0 ? 255 : DIMMED_OPACITY);
    if (forwardArrow) forwardArrow->setOpacity(index < MapPanel::LAST_CARD ? 255 : DIMMED_OPACITY);
}
