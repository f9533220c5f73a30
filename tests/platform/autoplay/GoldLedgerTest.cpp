#include "platform/autoplay/GoldLedger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The book reads what a reward paid from the message shown, against the message's format.
TEST(GoldLedgerTest, ReadsTheNumbersOfAMessageOnlyWhenItIsOfTheFormat) {
    using Numbers = std::vector<long long>;
    struct Case {
        const char* shown;
        const char* format;
        Numbers numbers;
    };
    const Case cases[] = {
        {"You got 300 gold!", "You got %d gold!", {300}},
        {"Day 3: 150 gold", "Day %d: %d gold", {3, 150}},
        // The format marks a line break with a backslash; the label shows a real one.
        {"Thanks!\nHere are 100 gold.", "Thanks!\\Here are %d gold.", {100}},
        {"You got 0 gold!", "You got %d gold!", {0}},
        // Not of the format: another text, a missing number, text left over, a short text.
        {"Level up!", "You got %d gold!", {}},
        {"You got gold!", "You got %d gold!", {}},
        {"You got 300 gold! Again", "You got %d gold!", {}},
        {"You got 300", "You got %d gold!", {}},
        {"", "You got %d gold!", {}},
        {"-5 gold", "%d gold", {}},
        // A number too long for the book is no payment (and no crash).
        {"You got 99999999999999999999999 gold!", "You got %d gold!", {}},
        {"You got 999999999999999999 gold!", "You got %d gold!", {999999999999999999LL}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::GoldLedger::numbersIn(c.shown, c.format), c.numbers) << c.shown;
}

TEST(GoldLedgerTest, ExpectedGoldIsTheOpeningPlusEveryBookedLine) {
    platform::GoldLedger::Totals totals;
    totals.opening = 1000;
    totals.shots = -296;
    totals.coins = 97;
    totals.rewards = 100;
    totals.purchases = -700;
    EXPECT_EQ(totals.expected(), 201);
}

}  // namespace
