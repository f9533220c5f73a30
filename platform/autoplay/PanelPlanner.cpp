#include "platform/autoplay/PanelPlanner.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "hud/GameBottomLayer.h"
#include "hud/PauseLayer.h"
#include "menus/RateLayer.h"
#include "menus/StoreLayer.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/ScreenLog.h"
#include "platform/autoplay/ShopPlanner.h"

using namespace engine;

namespace platform {

namespace {

// Buttons of the hunt's bottom bar, in the order the bar adds them.
constexpr size_t GOLD_BUTTON = 0;
constexpr size_t PAUSE_BUTTON = 1;

}  // namespace

bool PanelPlanner::startOuting(GameBottomLayer* bar, int64_t now) {
    // The tour is of the whole game: a bot put straight into a hunt keeps hunting.
    if (!screens.hasSeen("menu")) return false;
    if (nextOutingAt == 0) nextOutingAt = now + hand.randomBetween(25000, 60000);
    if (now < nextOutingAt) return false;
    nextOutingAt = now + hand.randomBetween(40000, 120000);
    Menu* buttons = bar->getButtons();
    if (!buttons || buttons->getChildren().size() <= PAUSE_BUTTON) return false;
    // The first outing is to the shop, the second back to the menu; then either.
    const int64_t trips = shop.getVisits() + menuTrips;
    outing = trips == 0                      ? Outing::Shop
             : trips == 1                    ? Outing::Menu
             : hand.randomBetween(0, 1) == 0 ? Outing::Shop
                                             : Outing::Menu;
    Node* button = buttons->getChildren()[outing == Outing::Shop ? GOLD_BUTTON : PAUSE_BUTTON];
    hand.tap(buttons->convertToWorldSpace(button->getPosition()));
    return true;
}

void PanelPlanner::lookAt(const Scene* running) {
    if (!running || !running->getChildByTag(PANEL_TAG)) seen = nullptr;
}

void PanelPlanner::play(Node* node, int64_t now) {
    auto* panel = dynamic_cast<QMExitableLayer*>(node);
    if (!panel || panel->isQuitting()) return;
    if (node != seen) {
        seen = node;
        // A panel is looked at once it has grown in.
        actionAt = now + hand.randomBetween(700, 1200);
        giveUpAt = now + 45000;
        if (dynamic_cast<StoreLayer*>(node)) shop.beginVisit();
    }
    if (node->getScale() < 0.99f || now < actionAt) return;
    actionAt = now + hand.randomBetween(600, 1100);
    if (now > giveUpAt) {
        BotHand::pressBackKey();
        return;
    }
    if (auto* store = dynamic_cast<StoreLayer*>(node)) {
        shop.play(store);
    } else if (auto* pause = dynamic_cast<PauseLayer*>(node)) {
        // Back to the menu when that was the plan; now and then only a pause.
        Node* button = outing == Outing::Menu || hand.randomBetween(0, 3) == 0 ? static_cast<Node*>(pause->mainButton)
                                                                               : static_cast<Node*>(pause->closeButton);
        if (button == pause->mainButton) ++menuTrips;
        outing = Outing::None;
        if (button) hand.tap(BotHand::worldPositionOf(button));
    } else if (auto* rate = dynamic_cast<RateLayer*>(node)) {
        if (rate->getCloseButton()) hand.tap(BotHand::worldPositionOf(rate->getCloseButton()));
    } else {
        // Any other panel is left as a player leaves it.
        BotHand::pressBackKey();
    }
}

}  // namespace platform
