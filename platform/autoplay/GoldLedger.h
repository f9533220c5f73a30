#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include <cstdint>
#include <string>
#include <vector>

class FlyCoin;
class PromptLayer;
class Weapon;

namespace platform {

// The bot's own gold book: what it saw paid and charged, from the screen's side (a shot fired,
// a coin landing on the counter, a reward's message, a purchase in the shop), next to the
// record's gold. It looks at the screen at the start and the end of every frame of the bot and
// opens with the record's gold on the first.
class GoldLedger {
public:
    struct Totals {
        bool open = false;
        int64_t opening = 0;
        int64_t shots = 0;  // charged shots (negative)
        int64_t shotCount = 0;
        int64_t coins = 0;  // landed coins, egg gold included
        int64_t coinCount = 0;
        int64_t rewards = 0;    // daily reward, review and share bonus, watched-ad gold, rating
        int64_t purchases = 0;  // shop (negative)
        [[nodiscard]] int64_t expected() const { return opening + shots + coins + rewards + purchases; }
    };

    GoldLedger();
    ~GoldLedger();
    GoldLedger(const GoldLedger&) = delete;
    GoldLedger& operator=(const GoldLedger&) = delete;

    void beginFrame();
    void endFrame();
    // Lets go of what the book still follows.
    void close();

    [[nodiscard]] const Totals& getTotals() const { return totals; }
    // "ledger: opening 1000 + shots -1234 (567) + coins 2345 (89) + rewards 300 + shop -150 =
    // 2261, record 2261, matches" (or "differs by N").
    [[nodiscard]] std::string describe() const;

    // The numbers a message shows where its format has %d, or none when the text is not of
    // that format. Line breaks are left out on both sides (the format marks them with a
    // backslash).
    [[nodiscard]] static std::vector<long long> numbersIn(const std::string& shown, const std::string& format);

private:
    // Coins in the field and the message on screen, each booked once (held until then).
    void look();

    Totals totals;
    engine::RefVector<FlyCoin> coinsInFlight;
    engine::RefPtr<PromptLayer> promptSeen;
    struct FrameStart {
        const Weapon* weapon = nullptr;
        int64_t firedAt = 0;
        int cost = 0;
        uint32_t gold = 0;
        bool shopOpen = false;
        bool rated = false;
        int32_t props[5] = {};
        int32_t weapons[5] = {};
    } frameStart;
};

}  // namespace platform
