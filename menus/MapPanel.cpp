/*
 * Builds the cards on one strip node, shows them through a clipping rectangle and slides the strip
 * instead of the cards. Card i lies i card widths along the strip, so at rest the strip's x is the
 * window centre minus currentIndex card widths. A touch accepted at its start is judged at its end
 * as a swipe or a tap. Slides, lock shakes and flashes share the moving flag, which refuses
 * further input until moveEndCallback clears it after a slide or shake.
 */
#include "menus/MapPanel.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/app/Director.h"
#include "engine/base/Rect.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"
#include "shell/GameLogic.h"
#include "shell/PlatformHandler.h"
#include "widgets/PromptLayer.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
constexpr const char* SOUND_SLIDE = "sound/effect_button_out.wav";

Size frameSize(const char* name) {
    // A frame missing from the cache gives a zero size, which init treats as failure for the card
    // picture.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? frame->getOriginalSize() : Size::ZERO;
}

Sprite* localized(const std::string& name) {
    return Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg(name.c_str()));
}

// Places `child` at a fraction of `card`'s size.
void putOn(Node* card, Node* child, float fx, float fy) {
    const Size size = card->getContentSize();
    child->setPosition(fx * size.width, fy * size.height);
    card->addChild(child);
}

bool mapOpen(int index) { return GameData::shareData()->mapUnlocked[static_cast<size_t>(index)] >= 1; }

}  // namespace

MapPanel::~MapPanel() = default;

bool MapPanel::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();

    strip = Node::create();
    strip->setPosition(win.width / 2, win.height / 2);
    // Read before the cards are built, since their places and the slide's length are multiples of
    // this width; at zero they would pile up and slides would go nowhere.
    cardSize = frameSize("map_1.png");
    if (cardSize.width <= 0.0f) return false;
    for (int i = 0; i < LAST_CARD; ++i)
        if (!buildMapCard(i)) return false;
    if (!buildClosingCard()) return false;

    const Size frame = frameSize("map_bg.png");
    DrawNode* stencil = DrawNode::create();
    // The opening lies 20 points inside the frame picture on each side, so a 640 by 480 frame
    // shows 600 by 440 of the strip.
    stencil->drawSolidRect({win.width / 2 - frame.width / 2 + 20.0f, win.height / 2 - frame.height / 2 + 20.0f},
                           {win.width / 2 + frame.width / 2 - 20.0f, win.height / 2 + frame.height / 2 - 20.0f},
                           Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    ClippingNode* clip = ClippingNode::create(stencil);
    if (!clip) return false;
    clip->addChild(strip);
    addChild(clip);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBeganHandle(touch, event); };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEndedHandle(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool MapPanel::buildMapCard(int index) {
    Sprite* card = Sprite::createWithSpriteFrameName("map_" + std::to_string(index + 1) + ".png");
    Sprite* content = Sprite::createWithSpriteFrameName("content_bg.png");
    std::string text = QMTextManager::getInstance()->getStringByName(("map_info_" + std::to_string(index)).c_str());
    Label* info =
        Label::createWithTTF(text, "fonts/font_fzcyt.ttf", 20, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    Sprite* title = localized("map_name_" + std::to_string(index) + ".png");
    // Maps 0 and 1 share level picture 1, since max(0, 1) and max(1, 1) are both 1; map 2 uses
    // picture 2.
    Sprite* level = localized("map_level_" + std::to_string(std::max(index, 1)) + ".png");
    if (!card || !content || !info || !title || !level) return false;
    card->setPosition(static_cast<float>(index) * cardSize.width, 0.0f);
    strip->addChild(card, 0, CARD_TAG + index);

    putOn(card, content, 0.5f, 0.16f);
    info->setTextColor(Color4B(0, 0, 0, 255));
    putOn(card, info, 0.5f, 0.16f);
    putOn(card, title, 0.5f, 0.82f);
    level->setScale(0.7f);
    putOn(card, level, 0.5f, 0.7f);
    if (mapOpen(index)) {
        level->setVisible(false);
        return true;
    }
    Sprite* shade = Sprite::createWithSpriteFrameName("lock_bg.png");
    Sprite* lock = Sprite::createWithSpriteFrameName("lock.png");
    if (!shade || !lock) return false;
    // Between the level picture and the description's plate, the shade drawn smaller where it
    // would reach over either.
    const Size cardBox = card->getContentSize();
    // Lower edge of the level picture; below is the plate's upper edge, both measured from the
    // card's bottom. With a card 400 high, a level picture of 60 and a plate of 100, above is 280
    // - 21 = 259, below is 64 + 50 = 114 and room is 145 - 8 = 137.
    const float above = 0.7f * cardBox.height - 0.5f * level->getContentSize().height * level->getScale();
    const float below = 0.16f * cardBox.height + 0.5f * content->getContentSize().height;
    const float room = above - below - 2.0f * LOCK_MARGIN;
    const float shadeHeight = shade->getContentSize().height;
    // A shade 150 high would shrink to 137 / 150, about 0.91. The test on room keeps the scale
    // from becoming zero or negative.
    if (shadeHeight > room && room > 0.0f) shade->setScale(room / shadeHeight);
    // Back to a fraction of the card's height, as putOn expects: 186.5 / 400 is about 0.47.
    const float middle = (above + below) / 2.0f / cardBox.height;
    putOn(card, shade, 0.5f, middle);
    shade->setTag(LOCK_SHADE_TAG + index);
    putOn(card, lock, 0.5f, middle);
    lock->setTag(LOCK_TAG + index);
    return true;
}

bool MapPanel::buildClosingCard() {
    Sprite* card = Sprite::createWithSpriteFrameName("map_0.png");
    Sprite* more = localized("tip0.png");
    Sprite* soon = localized("tip1.png");
    if (!card || !more || !soon) return false;
    card->setPosition(static_cast<float>(LAST_CARD) * cardSize.width, 0.0f);
    strip->addChild(card);
    putOn(card, more, 0.5f, 0.77f);
    putOn(card, soon, 0.5f, 0.2f);
    return true;
}

void MapPanel::moveRight() {
    if (canMoveRight()) slide(1);
}

void MapPanel::moveLeft() {
    if (canMoveLeft()) slide(-1);
}

// The index changes at once and the strip follows, so getCurrentIndex names the new card during
// the slide. Input stays refused for 0.4 seconds, the move and a short rest. The move is relative:
// one cut short would leave the strip off its card.
void MapPanel::slide(int step) {
    QMSoundEngine::playGameEffect(SOUND_SLIDE);
    currentIndex += step;
    moving = true;
    strip->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(-static_cast<float>(step) * cardSize.width, 0.0f)),
                                      DelayTime::create(0.1f), CallFunc::create([this] { moveEndCallback(); })));
}

// Shared with shakeLock, but a tap on the closing card starts no shake, so the ad request follows
// a slide onto that card.
void MapPanel::moveEndCallback() {
    moving = false;
    if (currentIndex == LAST_CARD) requestInterstitial();
}

void MapPanel::requestInterstitial() { PlatformHandler::showInterstitial(); }

void MapPanel::enterMainGame() { GameLogic::getInstance()->gotoSceneFromLoading(SCENE_GAME); }

bool MapPanel::promptShown() {
    Scene* running = Director::getInstance()->getRunningScene();
    auto* prompt = running ? dynamic_cast<PromptLayer*>(running->getChildByTag(PromptLayer::PROMPT_TAG)) : nullptr;
    return prompt && prompt->type == PROMPT_TOUCH_CLOSE;
}

bool MapPanel::onTouchBeganHandle(Touch* touch, Event*) {
    const Size win = Director::getInstance()->getWinSize();
    // Not centred: in a 1024 by 768 window the area runs from x 222 to 812 and from y 174 to 616.
    const Rect area(win.width / 2 - TOUCH_LEFT, win.height / 2 - TOUCH_BOTTOM, TOUCH_WIDTH, TOUCH_HEIGHT);
    const Vec2 location = touch->getLocation();
    if (moving || !area.containsPoint(location) || promptShown()) return false;
    QMSoundEngine::playGameEffect(SOUND_IN);
    touchStart = location;
    return true;
}

void MapPanel::onTouchEndedHandle(Touch* touch, Event*) {
    // Positive when the finger went left: from x 600 to 520 gives 80 and brings in the next card.
    // Exactly 50 still counts as a tap. A swipe returns even when no slide is possible, so at
    // either end of the strip it is not taken for a tap.
    const float d = touchStart.x - touch->getLocation().x;
    if (d > SWIPE_DISTANCE) {
        moveRight();
        return;
    }
    if (d < -SWIPE_DISTANCE) {
        moveLeft();
        return;
    }
    // A slide may have started between the touch's start and its end (an arrow meanwhile).
    if (moving || currentIndex == LAST_CARD) return;
    if (mapOpen(currentIndex))
        flashCard(currentIndex);
    else
        shakeLock(currentIndex);
}

void MapPanel::shakeLock(int index) {
    Node* card = strip->getChildByTag(CARD_TAG + index);
    Node* lock = card ? card->getChildByTag(LOCK_TAG + index) : nullptr;
    if (!lock) return;
    moving = true;
    // Both sequences last 0.6 seconds and undo themselves: the growth is reversed and the turns
    // add up to 30 - 60 + 30 = 0, so repeated taps leave the lock as it was.
    ScaleBy* grow = ScaleBy::create(0.3f, 1.2f);
    lock->runAction(Sequence::create(grow, grow->reverse()));
    lock->runAction(Sequence::create(RotateBy::create(0.15f, 30.0f), RotateBy::create(0.3f, -60.0f),
                                     RotateBy::create(0.15f, 30.0f), CallFunc::create([this] { moveEndCallback(); })));
}

void MapPanel::flashCard(int index) {
    // Not cleared after the flash, so no second choice can be made while the scene changes.
    moving = true;
    GameData::shareData()->currentMap = index;
    const Size frame = frameSize("map_bg.png");
    LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 120), frame.width + 4.0f, frame.height);
    if (!flash) {
        enterMainGame();
        return;
    }
    // A colour layer is placed by its lower left corner, here in the strip's coordinates: card
    // width 600, a 640 by 480 frame and index 1 give (280, -240).
    flash->setPosition(static_cast<float>(index) * cardSize.width - frame.width / 2, -frame.height / 2);
    strip->addChild(flash, 1, FLASH_TAG);
    flash->runAction(Sequence::create(Blink::create(0.5f, 3), CallFunc::create([this] { enterMainGame(); })));
}
