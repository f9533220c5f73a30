/*
 * Builds the controls on the hunt's left edge and turns task and egg events into changes of the
 * player record. TaskPanel reports a created, completed or failed task through three callbacks,
 * which drive the marker and the hint bubble and, on completion, pay the award. The egg count
 * lives in GameData; the button and its label mirror it through datachangeHandler, which runs on
 * record changes while the layer is on stage. The egg game and the coin flight are reached through
 * two process-wide hooks that the start-up installs. The handlers use the child nodes without
 * checks, so init must have succeeded first.
 */
#include "progression/TaskLayer.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "progression/AwardData.h"
#include "progression/GameData.h"
#include "progression/TaskPanel.h"
#include "shell/PlatformHandler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

constexpr const char* FONT = "fonts/font_fzcyt.ttf";
constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
// Both the number of showers and the divisor of the award, so the two stay in step.
constexpr int COIN_SHOWERS = 10;

// Counters of the record stop at the top instead of wrapping (a damaged save may hold anything).
void addCapped(int32_t& counter, int32_t amount) {
    // The sum is taken in 64 bits because a 32-bit one would overflow before the minimum could
    // hold it: 2147483647 + 1 stays 2147483647. Only the top is held, so a negative amount gets no
    // lower limit here.
    counter = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(counter) + amount, INT32_MAX));
}

}  // namespace

TaskLayer* TaskLayer::create() { return createAutoreleased<TaskLayer>(); }

TaskLayer::~TaskLayer() = default;

// A missing node makes init fail, except for the free-gold button and its caption, which the layer
// can do without.
bool TaskLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    winWidth = win.width;
    winHeight = win.height;
    const float W = winWidth;
    const float H = winHeight;

    // The menu sits at the origin so that item positions, given as shares of the window, are layer
    // positions as well.
    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 2);

    Sprite* taskUp = Sprite::createWithSpriteFrameName("task_btn.png");
    Sprite* taskDown = Sprite::createWithSpriteFrameName("task_btn.png");
    if (!taskUp || !taskDown) return false;
    // Both states use the same picture, so the darker tint is what shows the press.
    taskDown->setColor(Color3B(150, 150, 150));
    taskButton = MenuItemSprite::create(taskUp, taskDown, [this](Ref* sender) { onTaskBtn(sender); });
    if (!taskButton) return false;
    const Vec2 taskButtonPosition(EDGE_X * W, TASK_BUTTON_Y * H);
    taskButton->setPosition(taskButtonPosition);
    taskButton->setScale(MARKER_SCALE);
    menu->addChild(taskButton);

    taskMarker = Sprite::createWithSpriteFrameName("task_tip.png");
    if (!taskMarker) return false;
    taskMarker->setPosition(taskButtonPosition);
    taskMarker->setScale(MARKER_SCALE);
    taskMarker->setVisible(false);
    addChild(taskMarker, 2);

    taskTag = Sprite::createWithSpriteFrameName("task_drop.png");
    if (!taskTag) return false;
    taskTag->setAnchorPoint(Vec2(0.5f, 0.6f));
    taskTag->setPosition(0.068359375f * W, 0.5989583f * H);
    taskTag->setScale(0.75f);
    // The four turns add up to zero (10, 0, -10, 0 degrees), so the endless swing does not drift
    // away from upright.
    taskTag->runAction(
        RepeatForever::create(Sequence::create(RotateBy::create(0.3f, 10.0f), RotateBy::create(0.3f, -10.0f),
                                               RotateBy::create(0.3f, -10.0f), RotateBy::create(0.3f, 10.0f))));
    addChild(taskTag);
    Label* tagText = Label::createWithTTF(QMTextManager::getInstance()->getStringByName("task_lab"), FONT, 26);
    if (!tagText) return false;
    const Size tagSize = taskTag->getContentSize();
    tagText->setTextColor(Color4B(55, 16, 4, 255));
    // Centred on the tag's board (which spans 4 to 36 of its 58 from the bottom); lower, the
    // word ran off the board's bottom edge.
    tagText->setPosition(0.5f * tagSize.width, 0.34f * tagSize.height);
    // The text scales with the tag's picture: at a width of 91 it keeps its own size.
    tagText->setScale(tagSize.width / 91.0f);
    taskTag->addChild(tagText);

    // The callbacks use the hint bubble and label made further down, so they may fire only once
    // init is done.
    taskPanel = TaskPanel::create(this, &TaskLayer::taskCompletedCallback, &TaskLayer::taskCreatedCallback,
                                  &TaskLayer::taskFailedCallback);
    if (!taskPanel) return false;
    taskPanel->setPosition(0.17578125f * W, 0.7877604f * H);
    taskPanel->setVisible(false);
    addChild(taskPanel);

    hintBubble = Sprite::createWithSpriteFrameName("task_hint.png");
    hintLabel = Label::createWithTTF("", FONT, 16);
    if (!hintBubble || !hintLabel) return false;
    hintBubble->setPosition(0.17578125f * W, 0.6770833f * H);
    // Shown only by growing from nothing.
    hintBubble->setScale(0.0f);
    addChild(hintBubble);
    const Size bubble = hintBubble->getContentSize();
    hintLabel->setTextColor(Color4B(255, 255, 255, 255));
    hintLabel->setPosition(0.57f * bubble.width, 0.6f * bubble.height);
    hintLabel->setScale(bubble.width / 137.0f);
    hintBubble->addChild(hintLabel);

    Sprite* eggUp = Sprite::createWithSpriteFrameName("btn_egg_nor.png");
    Sprite* eggDown = Sprite::createWithSpriteFrameName("btn_egg_dow.png");
    Sprite* eggOff = Sprite::createWithSpriteFrameName("btn_egg_dis.png");
    if (!eggUp || !eggDown || !eggOff) return false;
    eggButton = MenuItemSprite::create(eggUp, eggDown, eggOff, [this](Ref* sender) { onEggBtn(sender); });
    if (!eggButton) return false;
    eggButton->setPosition(EDGE_X * W, EGG_BUTTON_Y * H);
    menu->addChild(eggButton);
    eggLabel = Label::createWithTTF("0", FONT, 26);
    if (!eggLabel) return false;
    eggLabel->setTextColor(Color4B(215, 255, 255, 255));
    eggLabel->enableOutline(Color4B(7, 41, 99, 255), 2);
    // Anchored by its lower right corner to that of the button, so a longer number grows to the
    // left and stays on the button.
    eggLabel->setAnchorPoint(Vec2(1.0f, 0.0f));
    eggLabel->setPosition(eggButton->getContentSize().width, 0.0f);
    eggButton->addChild(eggLabel, 1);
    // Sets the first count and button state from the record. It uses both eggButton and eggLabel,
    // so it has to follow them.
    datachangeHandler();

    // freeGoldButton stays null when the platform offers no videos or a picture is missing; users
    // of getFreeGoldButton must expect that.
    if (PlatformHandler::isShowFreeGoldBtn()) {
        Sprite* giftUp = Sprite::createWithSpriteFrameName("free_gold_nor.png");
        Sprite* giftDown = Sprite::createWithSpriteFrameName("free_gold_dow.png");
        Sprite* caption = Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg("str_ad.png"));
        if (giftUp && giftDown) {
            freeGoldButton = MenuItemSprite::create(giftUp, giftDown, [this](Ref* sender) { onFreeGoldBtn(sender); });
        }
        if (freeGoldButton) {
            freeGoldButton->setPosition(0.068359375f * W, 0.2604167f * H);
            freeGoldButton->setScale(0.6f);
            if (caption) {
                const Size size = freeGoldButton->getContentSize();
                caption->setPosition(0.5f * size.width, 0.25f * size.height);
                freeGoldButton->addChild(caption, 1);
            }
            menu->addChild(freeGoldButton);
        }
    }
    return true;
}

// Listening is tied to being on stage: it starts after the base class has entered and stops before
// it leaves.
void TaskLayer::onEnter() {
    Layer::onEnter();
    dataListener.start();
}

void TaskLayer::onExit() {
    dataListener.stop();
    Layer::onExit();
}

// Opening and closing the card both count as having noticed the task, so the marker and the hint
// go either way. The hint's running sequence is stopped first, or it would go on scaling the
// bubble against the quick shrink.
void TaskLayer::onTaskBtn(Ref* sender) {
    QMSoundEngine::playGameEffect(SOUND_IN);
    taskPanel->setVisible(!taskPanel->isVisible());
    stopMarker();
    hintBubble->stopAllActions();
    hintBubble->runAction(ScaleTo::create(0.1f, 0.0f));
}

namespace {
// A static inside a function is built on first use, so the start-up can install the hook without
// depending on the order in which globals are built. It is shared by all layers and outlives each
// of them.
std::function<bool()>& eggGameOpener() {
    static std::function<bool()> opener;
    return opener;
}

std::function<TaskLayer::CoinFlyer()>& coinFlyerSource() {
    static std::function<TaskLayer::CoinFlyer()> source;
    return source;
}
}  // namespace

void TaskLayer::setEggGameOpener(std::function<bool()> opener) { eggGameOpener() = std::move(opener); }

void TaskLayer::setCoinFlyerSource(std::function<CoinFlyer()> source) { coinFlyerSource() = std::move(source); }

void TaskLayer::onEggBtn(Ref* sender) {
    QMSoundEngine::playGameEffect(SOUND_IN);
    GameData* data = GameData::shareData();
    // The button is normally disabled at zero, but the count can change without a notification, so
    // it is checked again before a game opens.
    if (data->eggCount <= 0) return;
    // The egg is spent only when its game really opens.
    const auto& opener = eggGameOpener();
    if (!opener || !opener()) return;
    data->eggCount -= 1;
    // No dataChanged() follows the decrement, so the label and button are brought up to date by
    // hand.
    if (data->eggCount <= 0) {
        eggLabel->setVisible(false);
        eggButton->setEnabled(false);
    } else {
        eggLabel->setString(std::to_string(data->eggCount));
    }
}

// Pays nothing itself; it only asks the platform to show the video.
void TaskLayer::onFreeGoldBtn(Ref* sender) {
    QMSoundEngine::playGameEffect(SOUND_IN);
    PlatformHandler::showRewardAd();
}

// The scale is reset because the pulse may be stopped halfway, anywhere from 0.68 to 0.884.
// ScaleBy multiplies the current scale, so the next pulse would otherwise start from that larger
// size.
void TaskLayer::stopMarker() {
    taskMarker->stopAllActions();
    taskMarker->setVisible(false);
    taskMarker->setScale(MARKER_SCALE);
}

// A new hint replaces the one on show: its actions are stopped and the bubble grows from whatever
// scale it had reached. With both 0.3 s phases, a 20 s hint takes 20.6 s.
void TaskLayer::showHint(const char* textName, float seconds) {
    hintLabel->setString(QMTextManager::getInstance()->getStringByName(textName));
    hintBubble->stopAllActions();
    hintBubble->runAction(
        Sequence::create(ScaleTo::create(0.3f, 1.0f), DelayTime::create(seconds), ScaleTo::create(0.3f, 0.0f)));
}

void TaskLayer::taskCreatedCallback() {
    // With the card open the player already sees the new task, so neither marker nor hint is
    // needed.
    if (taskPanel->isVisible()) return;
    // Ends an earlier pulse first, so that two never run together and this one starts from
    // MARKER_SCALE. It also hides the marker, hence the setVisible after it.
    stopMarker();
    taskMarker->setVisible(true);
    ScaleBy* grow = ScaleBy::create(0.5f, 1.3f);
    taskMarker->runAction(RepeatForever::create(Sequence::create(grow, grow->reverse())));
    showHint("task_new_lab", 20.0f);
}

// Shows the hint, pays the gold by coins or directly, then adds experience and the finished task.
// A null award changes nothing.
void TaskLayer::taskCompletedCallback(AwardData* award) {
    if (!award) return;
    showHint("task_completed_info", 5.0f);
    GameData* data = GameData::shareData();
    // Each shower flies goldMultiplier coins, so the coins add up to the award either way.
    const int perCoin = award->awardGold / std::max(1, static_cast<int>(data->goldMultiplier)) / COIN_SHOWERS;
    const auto& source = coinFlyerSource();
    // An unset source and a source that returns an empty flyer both lead to the direct payment.
    // For an award of 400 at multiplier 2, perCoin is 20, and 20 * 10 * 2 pays the 400.
    if (const CoinFlyer fly = source ? source() : CoinFlyer()) {
        for (int i = 0; i < COIN_SHOWERS; ++i) {
            // Scatters the start points by -49 to 50 units around one spot, so the showers do not
            // rise from a single point.
            const float x = 0.1171875f * winWidth + 50.0f - static_cast<float>(std::rand() % 100);
            const float y = 0.5598958f * winHeight + 50.0f - static_cast<float>(std::rand() % 100);
            fly(perCoin, Vec2(x, y));
        }
    } else {
        // No field to fly over: the gold is paid as it stands.
        data->addMoney(perCoin * COIN_SHOWERS * std::max(1, static_cast<int>(data->goldMultiplier)));
    }
    // These fields are written directly, which notifies nobody. The closing dataChanged() is what
    // lets achievements and listeners see them, and saving before it puts them in the store before
    // any listener reacts.
    addCapped(data->experience, award->awardExp);
    addCapped(data->tasksCompleted, 1);
    data->saveNecessaryData();
    data->dataChanged();
}

void TaskLayer::taskFailedCallback() {
    // The marker may still be pulsing for the task that has just failed.
    stopMarker();
    showHint("task_failed_lab", 3.0f);
}

void TaskLayer::addAnEgg() {
    eggButton->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1.0f)));
    GameData* data = GameData::shareData();
    // A count below zero (a damaged save) would swallow the egg: it starts again from none.
    if (data->eggCount < 0) data->eggCount = 0;
    addCapped(data->eggCount, 1);
    // The notification returns through datachangeHandler, which shows the new count and enables
    // the button again if this is the first egg.
    data->dataChanged();
}

void TaskLayer::datachangeHandler() {
    const int32_t eggs = GameData::shareData()->eggCount;
    eggButton->setEnabled(eggs > 0);
    eggLabel->setVisible(eggs > 0);
    eggLabel->setString(std::to_string(eggs));
}

// The tag lets moveIn and moveOut cancel each other's slide without touching other actions on the
// layer. MoveTo aims at a fixed place, so a slide begun halfway still ends exactly 0.4 window
// widths to the left, or back at zero in moveIn.
void TaskLayer::moveOut() {
    stopActionByTag(SLIDE_ACTION_TAG);
    Action* slide = EaseBackIn::create(MoveTo::create(0.5f, Vec2(-0.4f * winWidth, 0.0f)));
    slide->setTag(SLIDE_ACTION_TAG);
    runAction(slide);
}

void TaskLayer::moveIn() {
    stopActionByTag(SLIDE_ACTION_TAG);
    Action* slide = EaseBackOut::create(MoveTo::create(0.5f, Vec2::ZERO));
    slide->setTag(SLIDE_ACTION_TAG);
    runAction(slide);
}
