/*
 * Decides what to buy in an open shop and carries it out one touch at a time. beginVisit has to
 * run first, as it fixes the plan from the record; each play call then reads what is on screen and
 * makes the next move. An open item panel is dealt with first, then leaving when nothing is left
 * to buy, then the tab, then the card.
 */
#include "platform/autoplay/ShopPlanner.h"

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "menus/ItemPanel.h"
#include "menus/StoreLayer.h"
#include "platform/autoplay/BotHand.h"
#include "progression/GameData.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace platform {

ShopPlanner::Plan ShopPlanner::choose(uint32_t gold, const std::array<int32_t, 5>& weaponsOwned, BotHand& hand) {
    Plan chosen;
    // The first unowned weapon in table order that leaves the reserve wins: at a price of 500, 800
    // gold is enough and 799 is not.
    for (int i = 0; i < StoreLayer::ITEM_COUNT && chosen.index < 0; ++i) {
        if (weaponsOwned[static_cast<size_t>(i)] < 1 &&
            gold >= static_cast<uint32_t>(StoreLayer::WEAPONS[static_cast<size_t>(i)].price) + RESERVE) {
            chosen.tab = 0;
            chosen.index = i;
            chosen.buys = 1;
        }
    }
    if (chosen.index < 0) {
        chosen.tab = 1;
        chosen.index = static_cast<int>(hand.randomBetween(0, StoreLayer::ITEM_COUNT - 1));
        const uint32_t price = static_cast<uint32_t>(StoreLayer::PROPS[static_cast<size_t>(chosen.index)].price);
        // Gold below the reserve would wrap in the unsigned subtraction. With 1000 gold and a
        // price of 300, spare is 700, so at most 2 are bought even when 3 are drawn.
        const uint32_t spare = gold > RESERVE ? gold - RESERVE : 0;
        chosen.buys = static_cast<int>(std::min<int64_t>(spare / price, hand.randomBetween(1, 3)));
        if (chosen.buys == 0 && hand.randomBetween(0, 1) == 0) chosen.index = -1;
    }
    return chosen;
}

void ShopPlanner::beginVisit() {
    ++visits;
    browsed = false;
    const GameData* data = GameData::shareData();
    plan = choose(data->gold.getValue(), data->weaponOwned, hand);
}

void ShopPlanner::play(StoreLayer* store) {
    ItemPanel* detail = nullptr;
    for (Node* child : store->getChildren())
        if ((detail = dynamic_cast<ItemPanel*>(child))) break;
    if (detail) {
        if (detail->isQuitting() || detail->getScale() < 0.99f) return;
        MenuItemSprite* buy = detail->getBuyButton();
        const int price = StoreLayer::goods(detail->getType(), detail->getIndex()).price;
        // The plan dates from the start of the visit, so gold and button are checked again before
        // each tap; if any check fails, the plan is dropped and the panel closed.
        if (plan.buys > 0 && buy && buy->isEnabled() && detail->getIndex() == plan.index &&
            GameData::shareData()->gold.getValue() >= static_cast<uint32_t>(price)) {
            hand.tap(BotHand::worldPositionOf(buy));
            --plan.buys;
            ++purchases;
            return;
        }
        plan.index = -1;
        if (detail->getCloseButton()) hand.tap(BotHand::worldPositionOf(detail->getCloseButton()));
        return;
    }
    if (plan.index < 0 || plan.buys <= 0) {
        // Done, or only looking: a glance at the other tab first, then the close button.
        if (!browsed && hand.randomBetween(0, 1) == 0) {
            browsed = true;
            if (Menu* tabs = store->getTabMenu())
                if (Node* tab = tabs->getChildByTag(StoreLayer::TAB_TAG + (store->getTab() == 0 ? 1 : 0)))
                    hand.tap(BotHand::worldPositionOf(tab));
            return;
        }
        if (store->getCloseButton()) hand.tap(BotHand::worldPositionOf(store->getCloseButton()));
        return;
    }
    if (store->getTab() != plan.tab) {
        if (Menu* tabs = store->getTabMenu())
            if (Node* tab = tabs->getChildByTag(StoreLayer::TAB_TAG + plan.tab))
                hand.tap(BotHand::worldPositionOf(tab));
        return;
    }
    const std::vector<ToggleItem*> cards = store->getCards();
    ToggleItem* card = nullptr;
    for (ToggleItem* each : cards)
        if (each->getIndex() == plan.index) card = each;
    ScrollView* list = store->getItemList();
    if (!card || !list) {
        plan.index = -1;
        return;
    }
    // The card is touched where it shows; one out of sight is brought in with a swipe.
    const Vec2 at = BotHand::worldPositionOf(card);
    const Vec2 origin = list->convertToWorldSpace(Vec2::ZERO);
    const Size view = list->getViewSize();
    // A quarter of the card's width must be in view on either side of the touched point.
    const float half = 0.5f * card->getContentSize().width * 0.5f;
    const Rect& area = store->getListRect();
    if (at.x - half >= origin.x && at.x + half <= origin.x + view.width && area.containsPoint(at)) {
        hand.tap(at);
        return;
    }
    const Vec2 centre = origin + Vec2(0.5f * view.width, 0.5f * view.height);
    // The swipe carries the card towards the centre, by at most 0.4 of the view's width: in a view
    // 500 wide, a card 300 right of centre gives a shift of -200, and later calls swipe again if
    // needed.
    const float shift = std::clamp(centre.x - at.x, -0.4f * view.width, 0.4f * view.width);
    hand.drag(centre - Vec2(0.5f * shift, 0.0f), centre + Vec2(0.5f * shift, 0.0f), 14);
}

}  // namespace platform
