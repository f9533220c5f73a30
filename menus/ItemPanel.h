#pragma once

#include "ccgamelibs/QMDataChangeListener.h"
#include "ccgamelibs/QMExitableLayer.h"
#include "menus/ToggleItem.h"
#include "progression/DataListenerRegistration.h"

#include <string>

namespace engine {
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The shop's detail panel for one item: picture, name, description, price and the buy
// button. It follows the record while open: a weapon's button turns to "owned", a prop's
// count jumps when it rises.
class ItemPanel : public QMExitableLayer, public QMDataChangeListener {
public:
    using PurchaseCallback = void (engine::Ref::*)(ItemPanel*);

    // Null when a picture is missing.
    static ItemPanel* createWithContent(ITEM_TYPE type, int index, const std::string& picture, const std::string& name,
                                        const std::string& description, const std::string& price, engine::Ref* target,
                                        PurchaseCallback purchase);
    template <typename T>
    static ItemPanel* createWithContent(ITEM_TYPE type, int index, const std::string& picture, const std::string& name,
                                        const std::string& description, const std::string& price, T* target,
                                        void (T::*purchase)(ItemPanel*)) {
        return createWithContent(type, index, picture, name, description, price, static_cast<engine::Ref*>(target),
                                 static_cast<PurchaseCallback>(purchase));
    }
    bool initWithContent(ITEM_TYPE type, int index, const std::string& picture, const std::string& name,
                         const std::string& description, const std::string& price);

    // Listens to the record while on screen.
    void onEnter() override;
    void onExit() override;

    void onCloseCallback(engine::Ref* sender);
    void onBuyCallback(engine::Ref* sender);
    void datachangeHandler() override;
    // The word "bought" pops up over the item and floats away: the purchase went through.
    void showPurchased();
    static constexpr int PURCHASED_TAG = 0x17f;

    [[nodiscard]] ITEM_TYPE getType() const { return type; }
    [[nodiscard]] int getIndex() const { return index; }
    [[nodiscard]] engine::MenuItemSprite* getBuyButton() const { return buyButton; }
    [[nodiscard]] engine::MenuItemSprite* getCloseButton() const { return closeButton; }
    [[nodiscard]] engine::Label* getCountLabel() const { return countLabel; }
    [[nodiscard]] int getCountShown() const { return countShown; }

    engine::MenuItemSprite* buyButton = nullptr;
    engine::Label* countLabel = nullptr;
    int countShown = 0;
    int index = 0;
    ITEM_TYPE type = ITEM_WEAPON;
    engine::Ref* purchaseTarget = nullptr;
    PurchaseCallback purchaseCallback = nullptr;

private:
    static constexpr int JUMP_ACTION_TAG = 0x17e;
    engine::MenuItemSprite* closeButton = nullptr;
    DataListenerRegistration dataListener{this};
};
