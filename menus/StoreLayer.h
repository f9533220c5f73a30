#pragma once

#include "ccgamelibs/QMDataChangeListener.h"
#include "ccgamelibs/QMExitableLayer.h"
#include "engine/base/Rect.h"
#include "menus/ToggleItem.h"
#include "progression/DataListenerRegistration.h"

#include <array>
#include <string>

namespace engine {
class Event;
class Label;
class Menu;
class MenuItemSprite;
class MenuItemToggle;
class Node;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine
class ItemPanel;

// The shop: a weapons tab and a props tab, each a scrolling row of five cards; a card opens
// its detail panel, whose buy button spends gold. A weapon is bought once and kept; a prop
// adds one to its stock. The record is saved after every purchase and when the shop closes
// with its close item. The gold held shows in the corner and follows the record, an owned
// weapon's card says so, and a purchase is confirmed with a sound and a word on the panel.
class StoreLayer : public QMExitableLayer, public QMDataChangeListener {
public:
    static constexpr const char* SHEET = "comm_res/store.plist";
    static constexpr int TAB_TAG = 10456;
    static constexpr int ITEM_COUNT = 5;
    static constexpr int DETAIL_Z = 100;
    // How far a finger may slide over a card before the touch becomes a scroll.
    static constexpr float PRESS_SLOP = 10.0f;
    // A card's name fits in its width less this (the name band's margins and some air).
    static constexpr float NAME_BAND_INSET = 40.0f;
    // On a card: the price row (coin and price) and the word that replaces it once owned.
    static constexpr int PRICE_TAG = 0x5e1;
    static constexpr int OWNED_TAG = 0x5e2;
    static constexpr const char* BOUGHT_SOUND = "sound/effect_gettingcoin.mp3";

    struct Goods {
        const char* picture;
        const char* nameKey;
        const char* infoKey;
        int price;
    };
    static const std::array<Goods, ITEM_COUNT> WEAPONS;
    static const std::array<Goods, ITEM_COUNT> PROPS;
    // index 0 to ITEM_COUNT - 1.
    [[nodiscard]] static const Goods& goods(ITEM_TYPE type, int index);

    static StoreLayer* create() { return engine::createAutoreleased<StoreLayer>(); }
    StoreLayer();
    ~StoreLayer() override;
    bool init() override;

    // Listens to the record while on screen: the balance and the cards follow it.
    void onEnter() override;
    void onExit() override;
    void datachangeHandler() override;

    void onClose(engine::Ref* sender);
    void onBtnWeapon(engine::Ref* sender);
    void onBtnProp(engine::Ref* sender);
    // 0 weapons, 1 props; any other value does nothing.
    void showViewHandler(int tab);
    ToggleItem* createStoreItem(ITEM_TYPE type, int index, const std::string& picture, const std::string& nameKey,
                                const std::string& price);

    bool onTouchBeganHandler(engine::Touch* touch, engine::Event* event);
    void onTouchMovedHandler(engine::Touch* touch, engine::Event* event);
    void onTouchEndedHandler(engine::Touch* touch, engine::Event* event);
    void onTouchCancelledHandler(engine::Touch* touch, engine::Event* event);
    // Releases the pressed card, opening it when `fire` is set.
    void itemTouchEndHandle(bool fire);
    void onItem(ToggleItem* card);
    void onPurchaseItem(ItemPanel* panel);

    [[nodiscard]] engine::ScrollView* getItemList() const { return itemList; }
    [[nodiscard]] engine::Menu* getTabMenu() const { return tabMenu; }
    [[nodiscard]] engine::MenuItemSprite* getCloseButton() const { return closeButton; }
    [[nodiscard]] const engine::Rect& getListRect() const { return listRect; }
    // The cards of the tab shown, in order.
    [[nodiscard]] std::vector<ToggleItem*> getCards() const;
    [[nodiscard]] int getTab() const { return tab; }
    // The gold held, as shown in the shop's corner.
    [[nodiscard]] engine::Label* getBalanceLabel() const { return balanceLabel; }
    // Whether a card shows its owned mark instead of its price.
    [[nodiscard]] static bool showsOwned(const ToggleItem* card);

    engine::Menu* tabMenu = nullptr;
    engine::ScrollView* itemList = nullptr;
    engine::Rect listRect;
    bool touchInProgress = false;
    bool cardPressed = false;
    float touchStartX = 0.0f;

private:
    // The list's visible area on the screen (a touch must lie in it and in the list rectangle).
    [[nodiscard]] engine::Rect listViewRect() const;

    // Shows the record's gold in the corner and each weapon card's owned state.
    void refreshBalance();
    void refreshCards();

    engine::MenuItemSprite* closeButton = nullptr;
    engine::Label* balanceLabel = nullptr;
    engine::Sprite* balanceCoin = nullptr;
    int tab = -1;
    DataListenerRegistration dataListener{this};
};
