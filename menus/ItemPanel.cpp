/*
 * Shows one shop item and reports taps on its buy button. The panel never changes the record
 * itself: onBuyCallback hands the panel to the purchase target, and a changed record comes back
 * through datachangeHandler, which updates the button or the count. The listener runs between
 * onEnter and onExit, while init reads the starting values on its own. showPurchased is separate
 * from that path and has to be called by whoever knows that the purchase went through.
 */
#include "menus/ItemPanel.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "progression/GameData.h"

#include <string>

using namespace engine;

namespace {

constexpr const char* FONT = "fonts/font_fzcyt.ttf";

// A button face with a localized word centred on it.
Sprite* face(const char* frame, const char* word) {
    // Null when either picture is missing, so a caller has to check the result before building a
    // button from it.
    Sprite* base = Sprite::createWithSpriteFrameName(frame);
    Sprite* label = Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg(word));
    if (!base || !label) return nullptr;
    const Size size = base->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    base->addChild(label);
    return base;
}

// Places the child by fractions of the parent's size: (0.5, 0.75) on a parent of 600 by 400 gives
// (300, 300).
void putOn(Node* parent, Node* child, float fx, float fy) {
    const Size size = parent->getContentSize();
    child->setPosition(fx * size.width, fy * size.height);
    parent->addChild(child);
}

}  // namespace

ItemPanel* ItemPanel::createWithContent(ITEM_TYPE type, int index, const std::string& picture, const std::string& name,
                                        const std::string& description, const std::string& price, Ref* target,
                                        PurchaseCallback purchase) {
    // The target is kept as a bare pointer without a retain, so it has to outlive the panel's last
    // tap.
    auto* panel = new ItemPanel();
    panel->purchaseTarget = target;
    panel->purchaseCallback = purchase;
    if (panel->initWithContent(type, index, picture, name, description, price)) {
        panel->autorelease();
        return panel;
    }
    // The panel has not been given to the autorelease pool at this point, so it is deleted
    // directly.
    delete panel;
    return nullptr;
}

bool ItemPanel::initWithContent(ITEM_TYPE type_, int index_, const std::string& picture, const std::string& itemName,
                                const std::string& description, const std::string& price) {
    // The index reaches into the record's tables.
    if (index_ < 0 || index_ >= GameData::WEAPON_KINDS || index_ >= GameData::PROP_KINDS) return false;
    // Both limits above apply to either type, so the smaller table decides which indexes pass.
    if (!QMExitableLayer::init()) return false;
    type = type_;
    index = index_;
    // The panel grows from the middle of its background, which sits at its origin.
    setAnchorPoint(Vec2::ZERO);

    Sprite* background = Sprite::createWithSpriteFrameName("item_info_bg.png");
    Sprite* banner = Sprite::createWithSpriteFrameName("banner_item.png");
    Sprite* gold = Sprite::createWithSpriteFrameName("sign_gold.png");
    Sprite* item = Sprite::createWithSpriteFrameName(picture);
    Label* nameLabel = Label::createWithTTF(itemName, FONT, 24);
    Label* infoLabel = Label::createWithTTF(description, FONT, 22);
    Label* priceLabel = Label::createWithTTF(price, FONT, 22);
    countLabel = Label::createWithTTF("", FONT, 26);
    if (!background || !banner || !gold || !item || !nameLabel || !infoLabel || !priceLabel || !countLabel)
        return false;
    // The background has to stay the first child, because showPurchased finds it as the front of
    // the child list.
    addChild(background);
    const float bw = background->getContentSize().width;

    putOn(background, banner, 0.5f, 0.75f);
    nameLabel->setTextColor(Color4B(82, 237, 255, 255));
    nameLabel->enableOutline(Color4B(9, 32, 107, 255), 1);
    putOn(background, nameLabel, 0.5f, 0.8f);
    infoLabel->setTextColor(Color4B(80, 46, 16, 255));
    // The text starts at 0.45 of the width and wraps after another 0.48, so it ends by 0.93. Its
    // top left anchor makes further lines grow downward.
    infoLabel->setMaxLineWidth(0.48f * bw);
    infoLabel->setAnchorPoint({0.0f, 1.0f});
    putOn(background, infoLabel, 0.45f, 0.66f);
    gold->setAnchorPoint({0.0f, 1.0f});
    putOn(background, gold, 0.45f, 0.41f);
    priceLabel->setTextColor(Color4B(227, 92, 19, 255));
    priceLabel->setMaxLineWidth(0.48f * bw);
    priceLabel->setAnchorPoint({0.0f, 1.0f});
    putOn(background, priceLabel, 0.53f, 0.4f);

    putOn(background, item, 0.28f, 0.47f);
    // White with a dark blue edge: it reads on the blue of the item's picture.
    countLabel->setTextColor(Color4B(255, 255, 255, 255));
    countLabel->enableOutline(Color4B(9, 32, 107, 255), 2);
    // Anchored at its lower right in the corner of the item's picture, so a count going from 9 to
    // 10 widens to the left and stays on the picture.
    countLabel->setAnchorPoint({1.0f, 0.0f});
    countLabel->setPosition(item->getContentSize().width, 0.0f);
    item->addChild(countLabel);
    // A weapon has no count, so its label stays blank. For a prop, countShown starts at the
    // record's value, which keeps the first notice from making an unchanged count jump.
    if (type == ITEM_PROP) {
        countShown = GameData::shareData()->propCount[static_cast<size_t>(index)];
        countLabel->setString(std::to_string(countShown));
    }

    Sprite* closeUp = Sprite::createWithSpriteFrameName("btn_close_nor.png");
    Sprite* closeDown = Sprite::createWithSpriteFrameName("btn_close_dow.png");
    Sprite* buyUp = face("btn_purchase_nor.png", "bstr_purchase.png");
    Sprite* buyDown = face("btn_purchase_dow.png", "bstr_purchase.png");
    Sprite* bought = face("sp_purchase_done.png", "str_purchase_done.png");
    if (!closeUp || !closeDown || !buyUp || !buyDown || !bought) return false;
    closeButton = MenuItemSprite::create(closeUp, closeDown, [this](Ref* sender) { onCloseCallback(sender); });
    // The third picture is the disabled face: setEnabled(false) both shows the item as bought and
    // stops further taps.
    buyButton = MenuItemSprite::create(buyUp, buyDown, bought, [this](Ref* sender) { onBuyCallback(sender); });
    if (!closeButton || !buyButton) return false;
    const Size bg = background->getContentSize();
    closeButton->setPosition(0.97f * bg.width, 0.95f * bg.height);
    buyButton->setPosition(0.5f * bg.width, 0.2f * bg.height);
    Menu* menu = Menu::create(closeButton, buyButton);
    if (!menu) return false;
    menu->setPosition(0.0f, 0.0f);
    background->addChild(menu);
    // A weapon already owned shows the purchased state before the panel appears.
    if (type == ITEM_WEAPON) buyButton->setEnabled(GameData::shareData()->weaponOwned[static_cast<size_t>(index)] < 1);

    // Opens from nothing to full size in half a second, slightly overshooting on the way.
    setScale(0.0f);
    runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)));
    return true;
}

// Listening starts once the base class has entered, and onExit stops it before the base class
// leaves, so the two nest.
void ItemPanel::onEnter() {
    QMExitableLayer::onEnter();
    dataListener.start();
}

void ItemPanel::onExit() {
    dataListener.stop();
    QMExitableLayer::onExit();
}

void ItemPanel::onCloseCallback(Ref*) {
    // Taps that arrive while the panel is already leaving are dropped, here and in onBuyCallback.
    if (quitting) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    onQuit();
}

void ItemPanel::onBuyCallback(Ref*) {
    if (quitting) return;
    // Both parts are needed: calling through a null member pointer is undefined. Button and count
    // stay as they are here and change only when the record does.
    if (purchaseTarget && purchaseCallback) (purchaseTarget->*purchaseCallback)(this);
}

void ItemPanel::showPurchased() {
    Node* background = getChildren().empty() ? nullptr : getChildren().front();
    if (!background) return;
    // A second purchase within the animation replaces the word instead of stacking another one on
    // it.
    if (Node* earlier = background->getChildByTag(PURCHASED_TAG)) earlier->removeFromParentAndCleanup(true);
    Label* word = Label::createWithTTF(QMTextManager::getInstance()->getStringByName("store_bought"), FONT, 34);
    if (!word) return;
    word->setTextColor(Color4B(255, 236, 90, 255));
    word->enableOutline(Color4B(90, 30, 0, 255), 3);
    const Size bg = background->getContentSize();
    // The same fractions as the item's picture in initWithContent; move both together.
    word->setPosition(0.28f * bg.width, 0.47f * bg.height);
    background->addChild(word, 10, PURCHASED_TAG);
    // Pops up from a fifth of its size in 0.25 seconds, holds for 0.6, then rises 50 and fades for
    // 0.6. After 1.45 seconds in all it removes itself, so nothing is left to clean up.
    word->setScale(0.2f);
    word->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.25f, 1.0f)), DelayTime::create(0.6f),
                                     Spawn::create(MoveBy::create(0.6f, Vec2(0.0f, 50.0f)), FadeOut::create(0.6f)),
                                     RemoveSelf::create()));
}

// Brings the panel in line with the record. A weapon only switches its button and returns, since
// it has no count to show. For a prop, going from 3 to 4 changes the text and jumps, while going
// from 4 to 2 changes the text alone.
void ItemPanel::datachangeHandler() {
    GameData* data = GameData::shareData();
    if (type == ITEM_WEAPON) {
        buyButton->setEnabled(data->weaponOwned[static_cast<size_t>(index)] < 1);
        return;
    }
    const int count = data->propCount[static_cast<size_t>(index)];
    // A notice that leaves this prop's count as it was must not restart the jump.
    if (count == countShown) return;
    countLabel->setString(std::to_string(count));
    // A rise jumps; a fall (a prop used in the hunt behind the panel) only shows the count.
    if (count > countShown) {
        // A jump cut short leaves the label in mid-air, and JumpBy moves relative to where it
        // starts. Without the reset to 0, the label's resting height in initWithContent, quick
        // purchases would push the count upward.
        countLabel->stopActionByTag(JUMP_ACTION_TAG);
        countLabel->setPositionY(0.0f);
        Action* jump = JumpBy::create(0.3f, Vec2::ZERO, 20.0f, 1);
        // The tag is what lets the next rise find and stop this jump.
        jump->setTag(JUMP_ACTION_TAG);
        countLabel->runAction(jump);
    }
    // Stored last, because the test for a rise above still needs the earlier count.
    countShown = count;
}
