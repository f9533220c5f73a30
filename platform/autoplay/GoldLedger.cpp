/*
 * Books gold by comparing the game's state at the two ends of a frame. beginFrame() takes a
 * snapshot and endFrame() turns the differences into shots, purchases and the rating reward, so
 * the pair must enclose whatever can fire, buy or rate. Coins and reward messages are booked by
 * look(), which both calls run. describe() then sets the booked sum against the record's gold.
 */
#include "platform/autoplay/GoldLedger.h"

#include "ccgamelibs/QMExitableLayer.h"
#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "field/FlyCoin.h"
#include "field/GameMainLayer.h"
#include "field/GameScene.h"
#include "field/Weapon.h"
#include "hud/GameBottomLayer.h"
#include "widgets/PromptLayer.h"
#include "menus/RateLayer.h"
#include "menus/StoreLayer.h"
#include "progression/GameData.h"

#include <cctype>
#include <unordered_set>

using namespace engine;

namespace platform {

GoldLedger::GoldLedger() = default;
GoldLedger::~GoldLedger() { close(); }

// Walks pattern and text side by side: %d takes a run of digits, and each other character must
// match exactly. With the format "Won %d gold", the text "Won 50 gold" gives {50} and "Won 50
// coins" gives {}.
std::vector<long long> GoldLedger::numbersIn(const std::string& shown, const std::string& format) {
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
            // No digits, or more than a long long holds: not a sum the game paid.
            if (end == t || end - t > 18) return {};
            // At most 18 digits get here, which fit a long long, so stoll cannot throw.
            numbers.push_back(std::stoll(text.substr(t, end - t)));
            t = end;
            p += 2;
        } else {
            if (t >= text.size() || text[t] != pattern[p]) return {};
            ++t;
            ++p;
        }
    }
    // Text left over after the pattern's end means another message.
    return t == text.size() ? numbers : std::vector<long long>{};
}

void GoldLedger::look() {
    GameData* data = GameData::shareData();
    if (!totals.open) {
        totals.open = true;
        // Read before anything is booked, so gold from before the first look counts as opening
        // gold only.
        totals.opening = data->gold.getValue();
    }
    // Coins in the field are followed until they leave it; one that arrived was paid.
    GameScene* hunt = GameScene::getSharedScene();
    if (GameMainLayer* field = hunt ? hunt->getMainLayer() : nullptr) {
        // Keeps a coin that is already followed from being added, and later paid, twice.
        std::unordered_set<const FlyCoin*> known(coinsInFlight.begin(), coinsInFlight.end());
        for (Node* child : field->getChildren()) {
            auto* coin = dynamic_cast<FlyCoin*>(child);
            if (!coin || known.count(coin)) continue;
            // Holding the coin keeps it readable after the field has let it go, which the step
            // below needs.
            coinsInFlight.pushBack(coin);
        }
    }
    coinsInFlight.eraseIf([this](FlyCoin* coin) {
        // Still in the field, so it stays in the list. One without a parent is dropped whether it
        // paid or not, so it is counted at most once.
        if (coin->getParent()) return false;
        if (coin->arrived && !coin->noCredit) {
            totals.coins += coin->value;
            ++totals.coinCount;
        }
        return true;
    });
    // A reward's message says what it paid.
    Scene* scene = Director::getInstance()->getRunningScene();
    auto* prompt = scene ? dynamic_cast<PromptLayer*>(scene->getChildByTag(PromptLayer::PROMPT_TAG)) : nullptr;
    if (prompt && prompt != promptSeen && prompt->label) {
        // Marks the message as booked. Holding it also keeps its address from being reused by a
        // later prompt, which would then pass for this one.
        promptSeen = prompt;
        const std::string shown = prompt->label->getString();
        QMTextManager* text = QMTextManager::getInstance();
        for (const char* key : {"extra_reward_info", "info_ad_award"}) {
            const std::vector<long long> numbers = numbersIn(shown, text->getStringByName(key));
            // A message of another format yields no numbers and adds nothing.
            if (numbers.size() == 1) totals.rewards += numbers[0];
        }
        const std::vector<long long> daily = numbersIn(shown, text->getStringByName("continue_log_info"));
        // This format shows two numbers and the second is the gold: {3, 100} adds 100.
        if (daily.size() == 2) totals.rewards += daily[1];
    }
}

void GoldLedger::beginFrame() {
    // Runs before the snapshot, so the book is open and coins that landed since the last frame are
    // in.
    look();
    GameData* data = GameData::shareData();
    // Cleared first, so without a hunt the weapon stays null and endFrame() books no shot.
    frameStart = FrameStart{};
    GameScene* hunt = GameScene::getSharedScene();
    GameBottomLayer* bar = hunt ? hunt->getBottomLayer() : nullptr;
    if (Weapon* weapon = bar ? bar->getWeapon() : nullptr) {
        frameStart.weapon = weapon;
        frameStart.firedAt = weapon->getLastFireTime();
        // The cost before the frame's touches is the one charged in endFrame(), even if it has
        // changed by then.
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

void GoldLedger::endFrame() {
    GameData* data = GameData::shareData();
    // A shot went off when the weapon's last firing moved; it was charged when the counter
    // showed its cost.
    GameScene* hunt = GameScene::getSharedScene();
    GameBottomLayer* bar = hunt ? hunt->getBottomLayer() : nullptr;
    Weapon* weapon = bar ? bar->getWeapon() : nullptr;
    // Firing times are compared only for the same weapon, as a swap would also change them. With
    // 15 gold and a cost of 20 nothing is booked. A frame books one shot at most.
    if (weapon && weapon == frameStart.weapon && weapon->getLastFireTime() != frameStart.firedAt &&
        frameStart.gold >= static_cast<uint32_t>(frameStart.cost)) {
        totals.shots -= frameStart.cost;
        ++totals.shotCount;
    }
    // A purchase shows as the item's count rising (or the weapon owned) in the open shop.
    if (frameStart.shopOpen) {
        for (size_t i = 0; i < 5; ++i) {
            // Only a rise counts, so using up a prop books nothing. From 2 to 4 at a price of 50
            // takes off 100.
            if (data->propCount[i] > frameStart.props[i])
                totals.purchases -= int64_t{data->propCount[i] - frameStart.props[i]} * StoreLayer::PROPS[i].price;
            // Booked once, when ownership goes from below 1 to 1 or more.
            if (data->weaponOwned[i] >= 1 && frameStart.weapons[i] < 1)
                totals.purchases -= StoreLayer::WEAPONS[i].price;
        }
    }
    // Rating pays its gold with the thanks.
    if (data->hasRated && !frameStart.rated) totals.rewards += RateLayer::REWARD_GOLD;
    // Picks up coins and messages that appeared or left during the frame.
    look();
}

void GoldLedger::close() {
    // The totals stay, so describe() still works afterwards. With promptSeen cleared, another
    // look() would book a message still on screen again.
    coinsInFlight.clear();
    promptSeen = nullptr;
}

std::string GoldLedger::describe() const {
    const int64_t record = GameData::shareData()->gold.getValue();
    const int64_t expected = totals.expected();
    // A positive difference means the record holds more than was booked: 2261 expected and 2300
    // recorded gives "differs by 39". The inner string lives until the whole call ends, so its
    // c_str() stays valid.
    return QMTools::getFormattedString(
        "ledger: opening %lld + shots %lld (%lld) + coins %lld (%lld) + rewards %lld + shop %lld = %lld, record %lld, "
        "%s",
        static_cast<long long>(totals.opening), static_cast<long long>(totals.shots),
        static_cast<long long>(totals.shotCount), static_cast<long long>(totals.coins),
        static_cast<long long>(totals.coinCount), static_cast<long long>(totals.rewards),
        static_cast<long long>(totals.purchases), static_cast<long long>(expected), static_cast<long long>(record),
        expected == record
            ? "matches"
            : QMTools::getFormattedString("differs by %lld", static_cast<long long>(record - expected)).c_str());
}

}  // namespace platform
