/*
 * Shows a pop-up that offers a one-time reward for rating the game and pays it into the player's
 * record. The constructor loads the sprite sheet that init draws from, and the destructor drops it
 * again. init builds the panel, its text and two buttons, whose presses lead to onRateCallback and
 * onCloseCallback. The shared hasRated flag picks the text when the panel is built and decides on
 * a press whether gold and props are paid. Both callbacks end in the inherited onQuit, and the
 * quitting flag makes them ignore later presses.
 */
#include "menus/RateLayer.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"
#include "shell/PlatformHandler.h"
#include "widgets/PromptLayer.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace engine;

namespace {

// Builds one face of the rate button: the background frame with the localized word centred on it.
// If either frame is missing the result is null, and init then fails instead of showing a button
// without its word.
Sprite* rateFace(const char* frame) {
    Sprite* base = Sprite::createWithSpriteFrameName(frame);
    Sprite* word = Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg("btn_str_rate.png"));
    if (!base || !word) return nullptr;
    const Size size = base->getContentSize();
    word->setPosition(size.width / 2, size.height / 2);
    base->addChild(word);
    return base;
}

}  // namespace

RateLayer::RateLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET); }

RateLayer::~RateLayer() { SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET); }

bool RateLayer::init() {
    if (!QMExitableLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();

    Sprite* panel = Sprite::createWithSpriteFrameName("panel_share.png");
    // Once the reward is paid, the panel thanks the player instead of offering it again.
    const char* infoName = GameData::shareData()->hasRated ? "rate_thanks_info" : "rate_info";
    Label* info =
        Label::createWithTTF(QMTextManager::getInstance()->getStringByName(infoName), "fonts/font_fzcyt.ttf", 26);
    if (!panel || !info) return false;
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);
    const Size p = panel->getContentSize();
    info->setTextColor(Color4B(92, 28, 16, 255));
    // Long translations wrap at three quarters of the panel's width: on a panel 600 wide, at 450.
    info->setMaxLineWidth(0.75f * p.width);
    info->setPosition(0.5f * p.width, 0.66f * p.height);
    panel->addChild(info);
    infoLabel = info;

    Sprite* rateUp = rateFace("btn_bg_nor.png");
    Sprite* rateDown = rateFace("btn_bg_dow.png");
    Sprite* closeUp = Sprite::createWithSpriteFrameName("btn_close_nor.png");
    Sprite* closeDown = Sprite::createWithSpriteFrameName("btn_close_dow.png");
    if (!rateUp || !rateDown || !closeUp || !closeDown) return false;
    rateButton = MenuItemSprite::create(rateUp, rateDown, [this](Ref* sender) { onRateCallback(sender); });
    closeButton = MenuItemSprite::create(closeUp, closeDown, [this](Ref* sender) { onCloseCallback(sender); });
    Menu* menu = rateButton && closeButton ? Menu::create(rateButton, closeButton) : nullptr;
    if (!menu) return false;
    rateButton->setPosition(0.5f * p.width, 0.25f * p.height);
    closeButton->setPosition(0.95f * p.width, 0.95f * p.height);
    menu->setPosition(0.0f, 0.0f);
    panel->addChild(menu);

    setScale(0.0f);
    runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)));
    auto* swallow = EventListenerTouchOneByOne::create();
    // The layer claims and swallows the touches that reach it, so a tap beside the buttons does
    // not go on to the screen behind.
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    setTag(PANEL_TAG);
    return true;
}

// Opens the store page first, then pays if the record has not been paid yet. The gold is summed in
// 64 bits and capped: 4294967000 + 500 would be 4294967500, so 4294967295 is stored.
void RateLayer::onRateCallback(Ref*) {
    if (quitting) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    PlatformHandler::rateAppInStore();
    GameData* data = GameData::shareData();
    // The reward is paid once per record: a second rating only opens the store page.
    if (data->hasRated) {
        onQuit();
        return;
    }
    const std::string thanks = QMTextManager::getInstance()->getStringByName("rate_success_info");
    // Paid straight into the record, held at the counters' ends instead of wrapping.
    data->gold = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{data->gold.getValue()} + REWARD_GOLD, UINT32_MAX));
    for (int32_t& count : data->propCount) count = GameData::saturatingAdd(count, 1);
    // The flag is set before the listeners are told and the record is saved, so the reward and the
    // mark that it was paid go out together.
    data->hasRated = true;
    data->dataChanged();
    data->saveNecessaryData();
    onQuit();
    PromptLayer::showPrompt(thanks, PROMPT_TOUCH_CLOSE, 0.0f);
}

void RateLayer::onCloseCallback(Ref*) {
    if (quitting) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    onQuit();
}
