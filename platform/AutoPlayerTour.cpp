// The bot's tour of the whole game, through the real touch path like the rest of it: what
// stands between it and the game (the platform's dialogs, the house interstitials), outings from
// the hunt to the shop and back to the menu, each open map in turn; and its own gold book.
#include "platform/AutoPlayer.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMInterstitialNode.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Weapon.h"
#include "hud/GameBottomLayer.h"
#include "hud/PauseLayer.h"
#include "hud/PromptLayer.h"
#include "menus/ItemPanel.h"
#include "menus/MapPanel.h"
#include "menus/MenuLayer.h"
#include "menus/RateLayer.h"
#include "menus/StoreLayer.h"
#include "platform/DesktopBridge.h"
#include "platform/DesktopOverlay.h"
#include "progression/GameData.h"

#include <algorithm>
#include <string>
#include <unordered_set>

using namespace engine;

namespace platform {

namespace {

Node* findNamed(Node* root, const std::string& name) {
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNamed(child, name)) return found;
    return nullptr;
}

Vec2 worldPositionOf(const Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

constexpr int BACK_KEY = 6;
// Buttons of the hunt's bottom bar, in the order the bar adds them.
constexpr size_t GOLD_BUTTON = 0;
constexpr size_t PAUSE_BUTTON = 1;
// The menu's main buttons: start, shop.
constexpr int SHOP_ROW = 1;
// Gold a player keeps back after shopping, so the hunt goes on.
constexpr uint32_t SHOP_RESERVE = 300;

void pressBackKey() {
    View* view = Director::getInstance()->getOpenGLView();
    view->handleKey(BACK_KEY, true);
    view->handleKey(BACK_KEY, false);
}

// The numbers a message shows where its format has %d, or none when the text is not of that
// format. Line breaks are left out on both sides (the format marks them with a backslash).
std::vector<long long> numbersIn(const std::string& shown, const std::string& format) {
    auto plain = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != '\\' && c != '\n') out += c;
        return out;
    };
    const std::string text = plain(shown);
    const std::string pattern = plain(format);
    std::vector<long long> numbers;
    size_t t = 0;
    for (size_t p = 0; p < pattern.size();) {
        if (pattern.compare(p, 2, "%d") == 0) {
            size_t end = t;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            if (end == t) return {};
            numbers.push_back(std::stoll(text.substr(t, end - t)));
            t = end;
            p += 2;
        } else {
            if (t >= text.size() || text[t] != pattern[p]) return {};
            ++t;
            ++p;
        }
    }
    return t == text.size() ? numbers : std::vector<long long>{};
}

}  // namespace

bool AutoPlayer::answerOverlays() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    Node* dialog = scene->getChildByTag(DesktopOverlay::DIALOG_TAG);
    QMInterstitialNode* interstitial = nullptr;
    if (!dialog) {
        for (Node* child : scene->getChildren())
            if ((interstitial = dynamic_cast<QMInterstitialNode*>(child))) break;
    }
    if (!dialog && !interstitial) {
        overlayActionAt = 0;
        return false;
    }
    const int64_t now = QMTools::qmGetMillisecond();
    // Read first.
    if (overlayActionAt == 0) overlayActionAt = now + randomBetween(700, 1600);
    if (now < overlayActionAt) return true;
    overlayActionAt = now + randomBetween(800, 1300);
    if (interstitial) {
        // The close mark sits on the picture's top-right corner; a touch just outside the
        // picture closes the ad without opening its link.
        if (Sprite* picture = interstitial->getPicture()) {
            const Rect box = picture->getBoundingBox();
            tap(interstitial->convertToWorldSpace(Vec2(box.getMaxX() + 8.0f, box.getMaxY() + 8.0f)));
            ++overlaysAnswered;
        }
        return true;
    }
    // Sometimes the yes (review, share, ok), sometimes the no (later, cancel). A link is never
    // opened (that starts a browser) and the game is never quit from here.
    const bool yes = randomBetween(0, 1) == 0;
    const char* const yesAnswers[] = {"review", "share", "ok"};
    const char* const noAnswers[] = {"later", "cancel", "ok"};
    for (const char* answer : yes ? yesAnswers : noAnswers) {
        if (Node* button = findNamed(dialog, DesktopBridge::buttonText(answer))) {
            tap(worldPositionOf(button));
            ++overlaysAnswered;
            if (yes && answer != yesAnswers[2]) ++positiveAnswers;
            return true;
        }
    }
    for (const char* answer : yes ? noAnswers : yesAnswers) {
        if (Node* button = findNamed(dialog, DesktopBridge::buttonText(answer))) {
            tap(worldPositionOf(button));
            ++overlaysAnswered;
            return true;
        }
    }
    // One that cannot be put off (a forced update) is left alone.
    return true;
}

bool AutoPlayer::startOuting(GameBottomLayer* bar, int64_t now) {
    // The tour is of the whole game: a bot put straight into a hunt keeps hunting.
    if (std::find(scenesPassed.begin(), scenesPassed.end(), "menu") == scenesPassed.end()) return false;
    if (nextOutingAt == 0) nextOutingAt = now + randomBetween(25000, 60000);
    if (now < nextOutingAt) return false;
    nextOutingAt = now + randomBetween(40000, 120000);
    Menu* buttons = bar->getButtons();
    if (!buttons || buttons->getChildren().size() <= PAUSE_BUTTON) return false;
    // The first outing is to the shop, the second back to the menu; then either.
    const int64_t trips = shopVisits + menuTrips;
    outing = trips == 0 ? Outing::Shop : trips == 1 ? Outing::Menu : randomBetween(0, 1) == 0 ? Outing::Shop : Outing::Menu;
    Node* button = buttons->getChildren()[outing == Outing::Shop ? GOLD_BUTTON : PAUSE_BUTTON];
    tap(buttons->convertToWorldSpace(button->getPosition()));
    return true;
}

void AutoPlayer::playPanel(Node* node, int64_t now) {
    auto* panel = dynamic_cast<QMExitableLayer*>(node);
    if (!panel || panel->isQuitting()) return;
    if (node != panelSeen) {
        panelSeen = node;
        // A panel is looked at once it has grown in.
        panelActionAt = now + randomBetween(700, 1200);
        panelGiveUpAt = now + 45000;
        if (auto* store = dynamic_cast<StoreLayer*>(node)) {
            (void)store;
            ++shopVisits;
            shopIndex = -1;
            shopBuys = 0;
            shopBrowsed = false;
            // What to buy this time: a weapon not owned yet when it leaves a reserve, else a
            // few props, else only a look.
            GameData* data = GameData::shareData();
            const uint32_t gold = data->gold.getValue();
            for (int i = 0; i < StoreLayer::ITEM_COUNT && shopIndex < 0; ++i) {
                if (data->weaponOwned[static_cast<size_t>(i)] < 1 &&
                    gold >= static_cast<uint32_t>(StoreLayer::WEAPONS[static_cast<size_t>(i)].price) + SHOP_RESERVE) {
                    shopTab = 0;
                    shopIndex = i;
                    shopBuys = 1;
                }
            }
            if (shopIndex < 0) {
                shopTab = 1;
                shopIndex = static_cast<int>(randomBetween(0, StoreLayer::ITEM_COUNT - 1));
                const uint32_t price = static_cast<uint32_t>(StoreLayer::PROPS[static_cast<size_t>(shopIndex)].price);
                const uint32_t spare = gold > SHOP_RESERVE ? gold - SHOP_RESERVE : 0;
                shopBuys = static_cast<int>(std::min<int64_t>(spare / price, randomBetween(1, 3)));
                if (shopBuys == 0 && randomBetween(0, 1) == 0) shopIndex = -1;
            }
        }
    }
    if (node->getScale() < 0.99f || now < panelActionAt) return;
    panelActionAt = now + randomBetween(600, 1100);
    if (now > panelGiveUpAt) {
        pressBackKey();
        return;
    }
    if (auto* store = dynamic_cast<StoreLayer*>(node)) {
        playShop(store, now);
    } else if (auto* pause = dynamic_cast<PauseLayer*>(node)) {
        // Back to the menu when that was the plan; now and then only a pause.
        Node* button = outing == Outing::Menu || randomBetween(0, 3) == 0 ? static_cast<Node*>(pause->mainButton)
                                                                          : static_cast<Node*>(pause->closeButton);
        if (button == pause->mainButton) ++menuTrips;
        outing = Outing::None;
        if (button) tap(worldPositionOf(button));
    } else if (auto* rate = dynamic_cast<RateLayer*>(node)) {
        if (rate->getCloseButton()) tap(worldPositionOf(rate->getCloseButton()));
    } else {
        // Any other panel is left as a player leaves it.
        pressBackKey();
    }
}

void AutoPlayer::playShop(StoreLayer* store, int64_t now) {
    ItemPanel* detail = nullptr;
    for (Node* child : store->getChildren())
        if ((detail = dynamic_cast<ItemPanel*>(child))) break;
    if (detail) {
        if (detail->isQuitting() || detail->getScale() < 0.99f) return;
        MenuItemSprite* buy = detail->getBuyButton();
        const int price = StoreLayer::goods(detail->getType(), detail->getIndex()).price;
        if (shopBuys > 0 && buy && buy->isEnabled() && detail->getIndex() == shopIndex &&
            GameData::shareData()->gold.getValue() >= static_cast<uint32_t>(price)) {
            tap(worldPositionOf(buy));
            --shopBuys;
            ++purchases;
            return;
        }
        shopIndex = -1;
        if (detail->getCloseButton()) tap(worldPositionOf(detail->getCloseButton()));
        return;
    }
    if (shopIndex < 0 || shopBuys <= 0) {
        // Done, or only looking: a glance at the other tab first, then the close button.
        if (!shopBrowsed && randomBetween(0, 1) == 0) {
            shopBrowsed = true;
            if (Menu* tabs = store->getTabMenu())
                if (Node* tab = tabs->getChildByTag(StoreLayer::TAB_TAG + (store->getTab() == 0 ? 1 : 0)))
                    tap(worldPositionOf(tab));
            return;
        }
        if (store->getCloseButton()) tap(worldPositionOf(store->getCloseButton()));
        return;
    }
    if (store->getTab() != shopTab) {
        if (Menu* tabs = store->getTabMenu())
            if (Node* tab = tabs->getChildByTag(StoreLayer::TAB_TAG + shopTab)) tap(worldPositionOf(tab));
        return;
    }
    const std::vector<ToggleItem*> cards = store->getCards();
    ToggleItem* card = nullptr;
    for (ToggleItem* each : cards)
        if (each->getIndex() == shopIndex) card = each;
    ScrollView* list = store->getItemList();
    if (!card || !list) {
        shopIndex = -1;
        return;
    }
    // The card is touched where it shows; one out of sight is brought in with a swipe.
    const Vec2 at = worldPositionOf(card);
    const Vec2 origin = list->convertToWorldSpace(Vec2::ZERO);
    const Size view = list->getViewSize();
    const float half = 0.5f * card->getContentSize().width * 0.5f;
    const Rect& area = store->getListRect();
    if (at.x - half >= origin.x && at.x + half <= origin.x + view.width && area.containsPoint(at)) {
        tap(at);
        return;
    }
    const Vec2 centre = origin + Vec2(0.5f * view.width, 0.5f * view.height);
    const float shift = std::clamp(centre.x - at.x, -0.4f * view.width, 0.4f * view.width);
    drag(centre - Vec2(0.5f * shift, 0.0f), centre + Vec2(0.5f * shift, 0.0f), 14);
}

bool AutoPlayer::menuOuting(MenuLayer* menu, int64_t now) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (Node* panel = scene->getChildByTag(PANEL_TAG)) {
        if (!dynamic_cast<StoreLayer*>(panel)) return false;
        playPanel(panel, now);
        screenActionAt = now + randomBetween(300, 500);
        return true;
    }
    // Once a visit back from a hunt, now and then the shop before the next; not while a message
    // is up. The first menu of a run goes straight to the game, as a player starting it does.
    if (menuVisit == scenesPassed.size() || scene->getChildByTag(PromptLayer::PROMPT_TAG)) return false;
    menuVisit = scenesPassed.size();
    if (std::find(scenesPassed.begin(), scenesPassed.end(), "game") == scenesPassed.end()) return false;
    if (randomBetween(0, 2) != 0) return false;
    Node* shop = menu->getMainItem(SHOP_ROW);
    if (!shop || shop->getScale() < 0.99f) return false;
    tap(worldPositionOf(shop));
    screenActionAt = now + randomBetween(900, 1400);
    return true;
}

int AutoPlayer::mapForThisVisit() {
    if (roomVisit != scenesPassed.size()) {
        roomVisit = scenesPassed.size();
        const GameData* record = GameData::shareData();
        std::vector<int> open;
        for (int map = 0; map < MapPanel::LAST_CARD; ++map)
            if (record->mapUnlocked[static_cast<size_t>(map)] >= 1) open.push_back(map);
        roomMap = open.empty() ? 0 : open[static_cast<size_t>(mapTurn++) % open.size()];
        mapsChosen += (mapsChosen.empty() ? "" : " ") + std::to_string(roomMap);
    }
    return roomMap;
}

void AutoPlayer::ledgerLook() {
    GameData* data = GameData::shareData();
    if (!ledger.open) {
        ledger.open = true;
        ledger.opening = data->gold.getValue();
    }
    // Coins in the field are followed until they leave it; one that arrived was paid.
    GameScene* hunt = GameScene::getSharedScene();
    if (GameMainLayer* field = hunt ? hunt->getMainLayer() : nullptr) {
        std::unordered_set<const FlyCoin*> known(coinsInFlight.begin(), coinsInFlight.end());
        for (Node* child : field->getChildren()) {
            auto* coin = dynamic_cast<FlyCoin*>(child);
            if (!coin || known.count(coin)) continue;
            coinsInFlight.pushBack(coin);
        }
    }
    coinsInFlight.eraseIf([this](FlyCoin* coin) {
        if (coin->getParent()) return false;
        if (coin->arrived && !coin->noCredit) {
            ledger.coins += coin->value;
            ++ledger.coinCount;
        }
        return true;
    });
    // A reward's message says what it paid.
    Scene* scene = Director::getInstance()->getRunningScene();
    auto* prompt = scene ? dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG)) : nullptr;
    if (prompt && prompt != promptSeen && prompt->label) {
        promptSeen = prompt;
        const std::string shown = prompt->label->getString();
        QMTextManager* text = QMTextManager::getInstance();
        for (const char* key : {"extra_reward_info", "info_ad_award"}) {
            const std::vector<long long> numbers = numbersIn(shown, text->getStringByName(key));
            if (numbers.size() == 1) ledger.rewards += numbers[0];
        }
        const std::vector<long long> daily = numbersIn(shown, text->getStringByName("continue_log_info"));
        if (daily.size() == 2) ledger.rewards += daily[1];
    }
}

void AutoPlayer::ledgerBeginFrame() {
    ledgerLook();
    GameData* data = GameData::shareData();
    frameStart = FrameStart{};
    GameScene* hunt = GameScene::getSharedScene();
    GameBottomLayer* bar = hunt ? hunt->getBottomLayer() : nullptr;
    if (Weapon* weapon = bar ? bar->getWeapon() : nullptr) {
        frameStart.weapon = weapon;
        frameStart.firedAt = weapon->getLastFireTime();
        frameStart.cost = weapon->getCost();
    }
    frameStart.gold = data->gold.getValue();
    Scene* scene = Director::getInstance()->getRunningScene();
    frameStart.shopOpen = scene && dynamic_cast<StoreLayer*>(scene->getChildByTag(PANEL_TAG));
    frameStart.rated = data->hasRated;
    for (size_t i = 0; i < 5; ++i) {
        frameStart.props[i] = data->propCount[i];
        frameStart.weapons[i] = data->weaponOwned[i];
    }
}

void AutoPlayer::ledgerEndFrame() {
    GameData* data = GameData::shareData();
    // A shot went off when the weapon's last firing moved; it was charged when the counter
    // showed its cost.
    GameScene* hunt = GameScene::getSharedScene();
    GameBottomLayer* bar = hunt ? hunt->getBottomLayer() : nullptr;
    Weapon* weapon = bar ? bar->getWeapon() : nullptr;
    if (weapon && weapon == frameStart.weapon && weapon->getLastFireTime() != frameStart.firedAt &&
        frameStart.gold >= static_cast<uint32_t>(frameStart.cost)) {
        ledger.shots -= frameStart.cost;
        ++ledger.shotCount;
    }
    // A purchase shows as the item's count rising (or the weapon owned) in the open shop.
    if (frameStart.shopOpen) {
        for (size_t i = 0; i < 5; ++i) {
            if (data->propCount[i] > frameStart.props[i])
                ledger.purchases -= int64_t{data->propCount[i] - frameStart.props[i]} * StoreLayer::PROPS[i].price;
            if (data->weaponOwned[i] >= 1 && frameStart.weapons[i] < 1) ledger.purchases -= StoreLayer::WEAPONS[i].price;
        }
    }
    // Rating pays its gold with the thanks.
    if (data->hasRated && !frameStart.rated) ledger.rewards += RateLayer::REWARD_GOLD;
    ledgerLook();
}

void AutoPlayer::ledgerClose() {
    coinsInFlight.clear();
    promptSeen = nullptr;
}

std::string AutoPlayer::describeLedger() const {
    const int64_t record = GameData::shareData()->gold.getValue();
    const int64_t expected = ledger.expected();
    return QMTools::getFormattedString(
        "ledger: opening %lld + shots %lld (%lld) + coins %lld (%lld) + rewards %lld + shop %lld = %lld, record %lld, %s",
        static_cast<long long>(ledger.opening), static_cast<long long>(ledger.shots),
        static_cast<long long>(ledger.shotCount), static_cast<long long>(ledger.coins),
        static_cast<long long>(ledger.coinCount), static_cast<long long>(ledger.rewards),
        static_cast<long long>(ledger.purchases), static_cast<long long>(expected), static_cast<long long>(record),
        expected == record ? "matches" : QMTools::getFormattedString("differs by %lld", static_cast<long long>(record - expected)).c_str());
}

}  // namespace platform
