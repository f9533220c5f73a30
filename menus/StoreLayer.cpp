/*
 * Runs the shop: two tabs, weapons and props, fill one scrolling list with cards, and a tapped
 * card opens a detail panel that can buy. Names, pictures and prices come from the WEAPONS and
 * PROPS tables, looked up by type and index; the same index selects the slot in GameData.
 * showViewHandler rebuilds the list for a tab, while datachangeHandler just updates the balance
 * and the owned marks. Touches on the list go through the layer's own listener, which tells a tap
 * from a drag; onItem then opens the panel and onPurchaseItem charges, grants and saves.
 */
#include "menus/StoreLayer.h"

#include "ccgamelibs/QMSoundEngine.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "menus/ItemPanel.h"
#include "progression/GameData.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr const char* FONT = "fonts/font_fzcyt.ttf";
constexpr const char* SOUND_IN = "sound/effect_button_in.mp3";
// The balance in the corner left of the tabs, in the background's design units (800 wide): the
// coin's centre, where the figure starts, and how wide it may grow before it is drawn smaller.
constexpr float BACKGROUND_DESIGN_WIDTH = 800.0f;
constexpr float BALANCE_COIN_X = 52.0f;
// Kept in design units and scaled at use: on a background 1000 wide the figure starts at 95 and
// may take up 157.5.
constexpr float BALANCE_TEXT_X = 76.0f;
constexpr float BALANCE_TEXT_ROOM = 126.0f;

Sprite* localized(const char* name) {
    return Sprite::createWithSpriteFrameName(QMTextManager::getInstance()->getLocalImg(name));
}

// Places the child by fractions of the parent's size: 0.5 and 0.78 on an 800 by 500 parent give
// 400 and 390. The position does not follow later size changes.
void putOn(Node* parent, Node* child, float fx, float fy, int z = 0) {
    const Size size = parent->getContentSize();
    child->setPosition(fx * size.width, fy * size.height);
    parent->addChild(child, z);
}

MenuItemToggle* tabToggle(const char* word, const MenuItem::Callback& callback, int tag) {
    Sprite* up = Sprite::createWithSpriteFrameName("btn_item_nor.png");
    Sprite* down = Sprite::createWithSpriteFrameName("btn_item_dow.png");
    Sprite* label = localized(word);
    if (!up || !down || !label) return nullptr;
    // Neither face gets a pressed picture; the toggle shows its state by swapping the two faces.
    // Index 0 is the btn_item_nor.png face and index 1 the btn_item_dow.png face, which
    // showViewHandler relies on.
    MenuItemSprite* first = MenuItemSprite::create(up, nullptr);
    MenuItemSprite* second = MenuItemSprite::create(down, nullptr);
    MenuItemToggle* toggle = first && second ? MenuItemToggle::createWithCallback(callback, first, second) : nullptr;
    if (!toggle) return nullptr;
    toggle->setTag(tag);
    const Size size = toggle->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    toggle->addChild(label, 10);
    return toggle;
}

Size frameSize(const char* name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? frame->getOriginalSize() : Size::ZERO;
}

}  // namespace

// Weapon 4 shows and charges the same amount: the price on its card.
const std::array<StoreLayer::Goods, StoreLayer::ITEM_COUNT> StoreLayer::WEAPONS = {{
    {"weapon_0.png", "weapon_name_0", "weapon_info_0", 1000},
    {"weapon_1.png", "weapon_name_1", "weapon_info_1", 5000},
    {"weapon_2.png", "weapon_name_2", "weapon_info_2", 20000},
    {"weapon_3.png", "weapon_name_3", "weapon_info_3", 50000},
    {"weapon_4.png", "weapon_name_4", "weapon_info_4", 150000},
}};

// The row number is the prop's slot in GameData's propCount and is passed to the cards as their
// index, so changing the order here would sell a different prop. The price is both printed on the
// card and charged.
const std::array<StoreLayer::Goods, StoreLayer::ITEM_COUNT> StoreLayer::PROPS = {{
    {"prop_bianshen.png", "prop_name_0", "prop_info_0", 150},
    {"prop_bingdong.png", "prop_name_1", "prop_info_1", 150},
    {"prop_huoyan.png", "prop_name_2", "prop_info_2", 100},
    {"prop_jiabei.png", "prop_name_3", "prop_info_3", 350},
    {"prop_wang.png", "prop_name_4", "prop_info_4", 100},
}};

// No range check is made here, so callers must pass 0 to ITEM_COUNT - 1; onItem tests the index
// first. Types other than ITEM_WEAPON get the props table.
const StoreLayer::Goods& StoreLayer::goods(ITEM_TYPE type, int index) {
    return (type == ITEM_WEAPON ? WEAPONS : PROPS)[static_cast<size_t>(index)];
}

StoreLayer::StoreLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET); }

StoreLayer::~StoreLayer() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
    TextureCache::getInstance()->removeTextureForKey("comm_res/store.png");
}

bool StoreLayer::init() {
    if (!QMExitableLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // The touch area for cards, in fixed units around the window's centre: in a 1024 by 768 window
    // it runs from (201, 174) to (815, 474).
    listRect = Rect(win.width / 2 - 311.0f, win.height / 2 - 210.0f, 614.0f, 300.0f);

    Sprite* background = Sprite::createWithSpriteFrameName("store_bg.png");
    Sprite* titleBar = Sprite::createWithSpriteFrameName("storeTitle_bg.png");
    Sprite* title = localized("label_store.png");
    if (!background || !titleBar || !title) return false;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    putOn(background, titleBar, 0.5f, 1.0f);
    putOn(background, title, 0.5f, 0.98f);
    const Size bg = background->getContentSize();

    itemList = ScrollView::create(Size(0.77f * bg.width, 0.53f * bg.height));
    if (!itemList) return false;
    itemList->setDirection(ScrollView::Direction::HORIZONTAL);
    itemList->setScrollBarEnabled(true);
    itemList->setTouchEnabled(true);
    putOn(background, itemList, 0.112f, 0.12f, 1);

    Sprite* closeUp = Sprite::createWithSpriteFrameName("btn_close_nor.png");
    Sprite* closeDown = Sprite::createWithSpriteFrameName("btn_close_dow.png");
    if (!closeUp || !closeDown) return false;
    closeButton = MenuItemSprite::create(closeUp, closeDown, [this](Ref* sender) { onClose(sender); });
    Menu* closeMenu = closeButton ? Menu::create(closeButton) : nullptr;
    if (!closeMenu) return false;
    closeButton->setPosition(0.95f * bg.width, 0.97f * bg.height);
    closeMenu->setPosition(0.0f, 0.0f);
    background->addChild(closeMenu, 100);

    MenuItemToggle* weapons = tabToggle(
        "bstr_weapon.png", [this](Ref* sender) { onBtnWeapon(sender); }, TAB_TAG);
    // The tags follow the tab numbers, TAB_TAG for weapons and TAB_TAG + 1 for props, so
    // showViewHandler can find each toggle by its number.
    MenuItemToggle* props = tabToggle(
        "bstr_prop.png", [this](Ref* sender) { onBtnProp(sender); }, TAB_TAG + 1);
    tabMenu = weapons && props ? Menu::create(weapons, props) : nullptr;
    if (!tabMenu) return false;
    tabMenu->alignItemsHorizontallyWithPadding(40.0f * win.width / 1024.0f);
    putOn(background, tabMenu, 0.5f, 0.78f);

    Node* touchNode = Node::create();
    // Scene graph priority ranks the listener by this empty node, which sits at 99 above the
    // background and its list, instead of by the layer.
    addChild(touchNode, 99);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBeganHandler(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMovedHandler(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEndedHandler(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelledHandler(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchNode);

    // The gold held, in the panel's top left corner beside the tabs.
    balanceCoin = Sprite::createWithSpriteFrameName("sign_gold.png");
    balanceLabel = Label::createWithTTF("", FONT, 26);
    if (!balanceCoin || !balanceLabel) return false;
    putOn(background, balanceCoin, BALANCE_COIN_X / BACKGROUND_DESIGN_WIDTH, 0.78f, 2);
    balanceLabel->setTextColor(Color4B(255, 241, 167, 255));
    balanceLabel->enableOutline(Color4B(34, 10, 2, 255), 2);
    balanceLabel->setAnchorPoint({0.0f, 0.5f});
    putOn(background, balanceLabel, BALANCE_TEXT_X / BACKGROUND_DESIGN_WIDTH, 0.78f, 2);
    // Has to follow putOn, as refreshBalance reads the size of the label's parent.
    refreshBalance();

    showViewHandler(0);
    setScale(0.0f);
    runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)));
    return true;
}

void StoreLayer::onEnter() {
    QMExitableLayer::onEnter();
    // Listening lasts while the layer is on stage: it starts after the inherited onEnter and stops
    // before the inherited onExit, so the two methods mirror each other.
    dataListener.start();
}

void StoreLayer::onExit() {
    dataListener.stop();
    QMExitableLayer::onExit();
}

void StoreLayer::datachangeHandler() {
    // The cards are updated in place, not rebuilt, so the list keeps its scroll position after a
    // purchase.
    refreshBalance();
    refreshCards();
}

void StoreLayer::refreshBalance() {
    if (!balanceLabel) return;
    balanceLabel->setString(std::to_string(GameData::shareData()->gold.getValue()));
    // A scale left from a longer figure is undone first, so the label returns to full size when
    // the new figure fits.
    balanceLabel->setScale(1.0f);
    const float width = balanceLabel->getContentSize().width;
    const float room = BALANCE_TEXT_ROOM * balanceLabel->getParent()->getContentSize().width / BACKGROUND_DESIGN_WIDTH;
    // With a room of 126, a figure 168 wide is drawn at 0.75; shorter ones are not enlarged.
    if (width > room) balanceLabel->setScale(room / width);
}

void StoreLayer::refreshCards() {
    // Props can be bought again and again and carry no owned mark, so there is nothing to update
    // on their tab.
    if (tab != 0 || !itemList) return;
    const GameData* data = GameData::shareData();
    for (ToggleItem* card : getCards()) {
        // The card's index is its weapon's slot. Price row and owned mark take the same place on
        // the card, so one is shown exactly when the other is hidden.
        const bool owned = data->weaponOwned[static_cast<size_t>(card->getIndex())] >= 1;
        if (Node* price = card->getChildByTag(PRICE_TAG)) price->setVisible(!owned);
        if (Node* mark = card->getChildByTag(OWNED_TAG)) mark->setVisible(owned);
    }
}

bool StoreLayer::showsOwned(const ToggleItem* card) {
    const Node* mark = card ? card->getChildByTag(OWNED_TAG) : nullptr;
    const Node* price = card ? card->getChildByTag(PRICE_TAG) : nullptr;
    return mark && mark->isVisible() && (!price || !price->isVisible());
}

void StoreLayer::onClose(Ref*) {
    if (quitting) return;
    QMSoundEngine::playGameEffect("sound/effect_button_out.wav");
    GameData::shareData()->saveNecessaryData();
    onQuit();
}

void StoreLayer::onBtnWeapon(Ref*) {
    if (quitting) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    showViewHandler(0);
}

void StoreLayer::onBtnProp(Ref*) {
    if (quitting) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    showViewHandler(1);
}

void StoreLayer::showViewHandler(int chosen) {
    if (chosen != 0 && chosen != 1) return;
    tab = chosen;
    // Both toggles are set outright, because a tap on the tab already open would otherwise leave
    // its toggle flipped: tab 1 gives weapons index 1 and props index 0.
    for (int t = 0; t < 2; ++t)
        if (auto* toggle = dynamic_cast<MenuItemToggle*>(tabMenu->getChildByTag(TAB_TAG + t)))
            toggle->setSelectedIndex(t == chosen ? 0 : 1);

    // A card still held from the other tab goes with its list.
    cardPressed = false;
    Node* container = itemList->getContainer();
    container->removeAllChildren();
    const Size item = frameSize("item_bg.png");
    const Size view = itemList->getViewSize();
    const float gap = 0.1f * item.width;
    // With cards 200 wide the gap is 20 and five cards take 1100. The width never drops below the
    // view's, so a short row still fills it.
    itemList->setContentSize(Size(std::max(ITEM_COUNT * (item.width + gap), view.width), view.height));
    itemList->setContentOffset(Vec2::ZERO);
    const ITEM_TYPE type = chosen == 0 ? ITEM_WEAPON : ITEM_PROP;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const Goods& g = goods(type, i);
        ToggleItem* card = createStoreItem(type, i, g.picture, g.nameKey, std::to_string(g.price));
        if (!card) continue;
        // Half a gap goes before the first card: with cards 200 wide and a gap of 20, the centres
        // are at 110, 330, 550 and so on. Because the place comes from i, a card that could not be
        // built leaves its place empty and moves no other.
        card->setPosition(gap / 2 + item.width / 2 + static_cast<float>(i) * (item.width + gap), view.height / 2);
        container->addChild(card);
    }
    refreshCards();
}

ToggleItem* StoreLayer::createStoreItem(ITEM_TYPE type, int index, const std::string& picture,
                                        const std::string& nameKey, const std::string& price) {
    ToggleItem* card = ToggleItem::create(index, Sprite::createWithSpriteFrameName("item_bg.png"),
                                          Sprite::createWithSpriteFrameName("item_bg_dow.png"), type);
    Sprite* itemPicture = Sprite::createWithSpriteFrameName(picture);
    Sprite* gold = Sprite::createWithSpriteFrameName("sign_gold.png");
    Label* title = Label::createWithTTF(QMTextManager::getInstance()->getStringByName(nameKey.c_str()), FONT, 24);
    Label* priceLabel = Label::createWithTTF(price, FONT, 22);
    // The parts are tested together before any is attached, so a missing picture or label yields
    // null and not a half-built card.
    if (!card || !itemPicture || !gold || !title || !priceLabel) return nullptr;
    card->setTouchedCallback(this, &StoreLayer::onItem);
    const Size item = card->getNormalPicture()->getContentSize();
    const float iw = item.width, ih = item.height;
    itemPicture->setPosition(0.0f, 0.02f * ih);
    card->addChild(itemPicture, 2);
    title->setTextColor(Color4B(82, 237, 255, 255));
    title->enableOutline(Color4B(9, 32, 107, 255), 1);
    title->setPosition(0.0f, 0.35f * ih);
    // A name longer than the card's name band (16 px in from each side, with a little air)
    // is drawn smaller rather than over the band's ends.
    const float band = iw - NAME_BAND_INSET;
    if (title->getContentSize().width > band) title->setScale(band / title->getContentSize().width);
    card->addChild(title, 2);
    // The price row (coin and figure) in one node, so that an owned weapon's mark can take its
    // place.
    Node* priceRow = Node::create();
    card->addChild(priceRow, 2, PRICE_TAG);
    gold->setPosition(-0.2f * iw, -0.3f * ih);
    priceRow->addChild(gold);
    priceLabel->setTextColor(Color4B(255, 241, 167, 255));
    priceLabel->enableOutline(Color4B(34, 10, 2, 255), 1);
    // Anchored at its left edge, the figure grows away from the coin, so 100 and 150000 start at
    // the same point.
    priceLabel->setAnchorPoint({0.0f, 0.5f});
    priceLabel->setPosition(-0.1f * iw, -0.3f * ih);
    priceRow->addChild(priceLabel);
    if (type == ITEM_WEAPON) {
        Label* owned = Label::createWithTTF(QMTextManager::getInstance()->getStringByName("store_owned"), FONT, 24);
        if (!owned) return nullptr;
        owned->setTextColor(Color4B(150, 255, 120, 255));
        owned->enableOutline(Color4B(10, 50, 10, 255), 2);
        owned->setPosition(0.0f, -0.3f * ih);
        if (owned->getContentSize().width > band) owned->setScale(band / owned->getContentSize().width);
        // Starts hidden beside a visible price; refreshCards sets the pair from the record once
        // the card is in the list.
        owned->setVisible(false);
        card->addChild(owned, 2, OWNED_TAG);
    }
    return card;
}

std::vector<ToggleItem*> StoreLayer::getCards() const {
    std::vector<ToggleItem*> cards;
    // Children of other types are passed over. The pointers are borrowed from the container, and
    // showViewHandler removes the cards from it, so fetch them anew instead of keeping them.
    for (Node* child : itemList->getContainer()->getChildren())
        if (auto* card = dynamic_cast<ToggleItem*>(child)) cards.push_back(card);
    return cards;
}

Rect StoreLayer::listViewRect() const {
    const Vec2 a = itemList->convertToWorldSpace(Vec2::ZERO);
    const Size view = itemList->getViewSize();
    const Vec2 b = itemList->convertToWorldSpace(Vec2(view.width, view.height));
    // min and fabs give a proper box whichever corner comes out lower or further left. The corners
    // are converted on each call because the layer's growth changes them.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool StoreLayer::onTouchBeganHandler(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    touchStartX = location.x;
    // The touch must be inside both the fixed area and the list's real view, so a card scrolled
    // out of sight cannot be pressed.
    if (!listRect.containsPoint(location) || !listViewRect().containsPoint(location)) return false;
    // One touch at a time: a second finger is turned away until the first has ended or been
    // cancelled.
    if (cardPressed || touchInProgress) return false;
    // Set even when no card is hit; returning true below brings the ended or cancelled handler,
    // which clears it.
    touchInProgress = true;
    for (ToggleItem* card : getCards()) {
        if (card->onTouchBeganHandler(touch)) {
            cardPressed = true;
            break;
        }
    }
    return true;
}

void StoreLayer::onTouchMovedHandler(Touch* touch, Event*) {
    // Just the sideways distance from the start counts. Once it reaches PRESS_SLOP the press
    // becomes a drag, the card is let go without firing, and lifting the finger later opens
    // nothing.
    if (!cardPressed || std::fabs(touch->getLocation().x - touchStartX) < PRESS_SLOP) return;
    cardPressed = false;
    itemTouchEndHandle(false);
}

void StoreLayer::onTouchEndedHandler(Touch*, Event*) {
    touchInProgress = false;
    // cardPressed is still set here only if the touch never turned into a drag, so this is a real
    // tap.
    if (cardPressed) itemTouchEndHandle(true);
    cardPressed = false;
}

// A touch the system took away opens nothing, and leaves the list ready for the next one.
void StoreLayer::onTouchCancelledHandler(Touch*, Event*) {
    touchInProgress = false;
    if (cardPressed) itemTouchEndHandle(false);
    cardPressed = false;
}

void StoreLayer::itemTouchEndHandle(bool fire) {
    for (ToggleItem* card : getCards())
        if (card->onTouchEndHandler(fire)) break;
}

void StoreLayer::onItem(ToggleItem* card) {
    if (quitting || !card || card->getIndex() < 0 || card->getIndex() >= ITEM_COUNT) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    const Goods& g = goods(card->getType(), card->getIndex());
    QMTextManager* text = QMTextManager::getInstance();
    // The price goes in as text for display; onPurchaseItem reads the amount to charge from the
    // tables again.
    ItemPanel* panel = ItemPanel::createWithContent(card->getType(), card->getIndex(), g.picture,
                                                    text->getStringByName(g.nameKey), text->getStringByName(g.infoKey),
                                                    std::to_string(g.price), this, &StoreLayer::onPurchaseItem);
    if (!panel) return;
    const Size win = Director::getInstance()->getWinSize();
    panel->setPosition(win.width / 2, 0.3f * win.height);
    addChild(panel, DETAIL_Z);
}

void StoreLayer::onPurchaseItem(ItemPanel* panel) {
    if (quitting || !panel) return;
    QMSoundEngine::playGameEffect(SOUND_IN);
    GameData* data = GameData::shareData();
    const int index = panel->getIndex();
    // Tested while still signed: -1 turned into a size_t would become a huge slot number.
    if (index < 0 || index >= ITEM_COUNT) return;
    const size_t slot = static_cast<size_t>(index);
    bool bought = false;
    if (panel->getType() == ITEM_PROP) {
        if (data->reduceMoney(PROPS[slot].price)) {
            data->propCount[slot] = GameData::saturatingAdd(data->propCount[slot], 1);
            bought = true;
        }
    } else if (data->weaponOwned[slot] < 1) {
        // A weapon is bought once: an owned one is refused even if its button were enabled.
        if (data->reduceMoney(WEAPONS[slot].price)) {
            data->weaponOwned[slot] = 1;
            // Weapons 0 to 3 have a sheet of their own loaded on purchase; buying weapon 4 loads
            // none here.
            if (index <= 3)
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comm_res/weapon_" + std::to_string(index) +
                                                                         ".plist");
            bought = true;
        }
    }
    // Sent after a refused purchase as well. After a sale it comes once gold and goods are both
    // updated, so what it announces is complete.
    data->dataChanged();
    // Paid gold is never lost to a crash: the purchase is on disk at once.
    if (bought) {
        data->saveNecessaryData();
        QMSoundEngine::playGameEffect(BOUGHT_SOUND);
        panel->showPurchased();
    }
}
