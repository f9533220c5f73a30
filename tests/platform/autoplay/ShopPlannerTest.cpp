#include "menus/StoreLayer.h"
#include "platform/autoplay/BotHand.h"
#include "platform/autoplay/ShopPlanner.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::ShopPlanner;

// A visit buys the first weapon not owned yet when the gold leaves the reserve after it.
TEST(ShopPlannerTest, BuysTheFirstMissingWeaponThatLeavesTheReserve) {
    struct Case {
        std::array<int32_t, 5> owned;
        uint32_t gold;
        int index;
    };
    const uint32_t second = static_cast<uint32_t>(StoreLayer::WEAPONS[1].price) + ShopPlanner::RESERVE;
    const uint32_t third = static_cast<uint32_t>(StoreLayer::WEAPONS[2].price) + ShopPlanner::RESERVE;
    const Case cases[] = {
        {{1, 0, 0, 0, 0}, 100000, 1},
        {{1, 1, 0, 0, 0}, 100000, 2},
        {{1, 0, 0, 0, 0}, second, 1},
        {{1, 1, 0, 0, 0}, third, 2},
    };
    for (const Case& c : cases) {
        platform::BotHand hand(3u);
        const ShopPlanner::Plan plan = ShopPlanner::choose(c.gold, c.owned, hand);
        EXPECT_EQ(plan.tab, 0) << c.gold;
        EXPECT_EQ(plan.index, c.index) << c.gold;
        EXPECT_EQ(plan.buys, 1) << c.gold;
    }
}

// Short of every weapon's price: one to three of a prop, never spending into the reserve; with
// nothing to spare only a look (or a prop's card opened and nothing bought).
TEST(ShopPlannerTest, ShortOfAWeaponBuysAFewPropsAndNeverSpendsTheReserve) {
    const std::array<int32_t, 5> allOwned = {1, 1, 1, 1, 1};
    const std::array<int32_t, 5> firstOnly = {1, 0, 0, 0, 0};
    const uint32_t justShort = static_cast<uint32_t>(StoreLayer::WEAPONS[1].price) + ShopPlanner::RESERVE - 1u;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (uint32_t gold : {0u, ShopPlanner::RESERVE, ShopPlanner::RESERVE + 1u, 1000u, justShort, 100000u}) {
            for (const auto& owned : {allOwned, firstOnly}) {
                if (owned == firstOnly && gold > justShort) continue;
                platform::BotHand hand(seed);
                const ShopPlanner::Plan plan = ShopPlanner::choose(gold, owned, hand);
                ASSERT_EQ(plan.tab, 1) << gold;
                ASSERT_GE(plan.buys, 0);
                ASSERT_LE(plan.buys, 3);
                if (plan.index < 0) {
                    EXPECT_EQ(plan.buys, 0);
                    continue;
                }
                ASSERT_LT(plan.index, StoreLayer::ITEM_COUNT);
                const int64_t price = StoreLayer::PROPS[static_cast<size_t>(plan.index)].price;
                const int64_t spare = gold > ShopPlanner::RESERVE ? gold - ShopPlanner::RESERVE : 0;
                EXPECT_LE(plan.buys * price, spare) << "seed " << seed << " gold " << gold;
                // At least one whenever the spare gold pays for one.
                EXPECT_EQ(plan.buys >= 1, spare >= price) << "seed " << seed << " gold " << gold;
            }
        }
    }
}

}  // namespace
