#include "platform/autoplay/MenuPlanner.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "widgets/PromptLayer.h"
#include "menus/MenuLayer.h"
#include "menus/StoreLayer.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/PanelPlanner.h"
#include "platform/autoplay/ScreenLog.h"

using namespace engine;

namespace platform {

namespace {

// The menu's main buttons: start, shop.
constexpr int SHOP_ROW = 1;

}  // namespace

void MenuPlanner::play(MenuLayer* menu, int64_t now) {
    if (now < screens.getActionAt()) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    const Size win = Director::getInstance()->getWinSize();
    if (outing(menu, now)) return;
    // A panel left open is closed with the back key, as a player leaves it.
    if (auto* panel = dynamic_cast<QMExitableLayer*>(scene->getChildByTag(PANEL_TAG))) {
        if (!panel->isQuitting()) BotHand::pressBackKey();
        screens.setActionAt(now + hand.randomBetween(900, 1400));
        return;
    }
    // The daily reward's message is read, then touched away (on the title, clear of the buttons).
    if (auto* prompt = dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG))) {
        if (prompt->type == PROMPT_TOUCH_CLOSE && !prompt->isHiding())
            hand.tap(Vec2(0.5f * win.width, 0.66f * win.height));
        screens.setActionAt(now + hand.randomBetween(700, 1100));
        return;
    }
    Node* start = menu->getMainItem(0);
    if (!start || start->getScale() < 0.99f) return;
    hand.tap(start->getParent()->convertToWorldSpace(start->getPosition()));
    screens.setActionAt(now + hand.randomBetween(1500, 2500));
}

bool MenuPlanner::outing(MenuLayer* menu, int64_t now) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (Node* panel = scene->getChildByTag(PANEL_TAG)) {
        if (!dynamic_cast<StoreLayer*>(panel)) return false;
        panels.play(panel, now);
        screens.setActionAt(now + hand.randomBetween(300, 500));
        return true;
    }
    // Once a visit back from a hunt, now and then the shop before the next; not while a message
    // is up. The first menu of a run goes straight to the game, as a player starting it does.
    if (decidedVisit == screens.getVisits() || scene->getChildByTag(PromptLayer::PROMPT_TAG)) return false;
    decidedVisit = screens.getVisits();
    if (!screens.hasSeen("game")) return false;
    if (hand.randomBetween(0, 2) != 0) return false;
    Node* shop = menu->getMainItem(SHOP_ROW);
    if (!shop || shop->getScale() < 0.99f) return false;
    hand.tap(BotHand::worldPositionOf(shop));
    screens.setActionAt(now + hand.randomBetween(900, 1400));
    return true;
}

}  // namespace platform
