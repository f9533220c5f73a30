/*
 * Pins down helpers for encoding, formatting, splitting, versions, addresses, geometry and time,
 * largely through tables of inputs with exact results. The encoder writes three bytes as four
 * symbols of a reordered base64 alphabet, and the tests check alphabet, padding and decoding as
 * its inverse. Where QMTools and QMConfigUtils both split text or parse file names, the same
 * inputs go through both, and the file name results differ by design of the table. The clock test
 * changes the shared engine clock and destroys it at its end.
 */
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMTools.h"
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Passes the length explicitly, because the inputs may contain zero bytes, which would end a C
// string early.
std::string encode(const std::string& bytes) {
    return QMTools::qmEncodeData(bytes.data(), static_cast<int>(bytes.size()));
}

TEST(QMToolsEncoder, AlphabetIsAPermutationOfTheBase64Set) {
    std::string alphabet = QMTools::ALPHABET;
    std::string sorted = alphabet;
    std::sort(sorted.begin(), sorted.end());
    std::string base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::sort(base64.begin(), base64.end());
    // Equal sorted texts mean that each of the 64 symbols occurs exactly once; a duplicate would
    // have pushed another one out, and decoding would be ambiguous.
    EXPECT_EQ(sorted, base64);
    EXPECT_EQ(alphabet.find('='), std::string::npos);
}

// Saved records depend on the alphabet: these texts must never change.
TEST(QMToolsEncoder, FixedTextsOfSavedValues) {
    // Four bytes: "100" gives the four symbols Yqpm, and the last "0" gives Yp and two pads.
    EXPECT_EQ(encode("1000"), "YqpmYp==");
    EXPECT_EQ(encode("-1294967296"), "iqE/dq9wuAf/dq4=");
    EXPECT_EQ(encode(std::string("\x00\xff\x10", 3)), "pRJ9");
    EXPECT_EQ(QMTools::qmDecodeData("YqpmYp=="), "1000");
}

TEST(QMToolsEncoder, PaddingByTailLength) {
    struct Case {
        std::string input;
        size_t symbols;
        size_t pads;
    };
    // A tail of one byte has 8 bits and needs two 6-bit symbols; a tail of two bytes has 16 bits
    // and needs three. So "abcd" gives 4 + 2 symbols and 2 pads, 8 characters in all.
    const Case cases[] = {{"", 0, 0}, {"a", 2, 2}, {"ab", 3, 1}, {"abc", 4, 0}, {"abcd", 6, 2}, {"abcde", 7, 1}};
    for (const Case& c : cases) {
        std::string out = encode(c.input);
        EXPECT_EQ(out.size(), 4 * ((c.input.size() + 2) / 3)) << c.input;
        size_t pads = static_cast<size_t>(std::count(out.begin(), out.end(), '='));
        EXPECT_EQ(pads, c.pads) << c.input;
        EXPECT_EQ(out.size() - pads, c.symbols) << c.input;
        // The first pad must follow the last symbol directly, so no pad can stand among the
        // symbols.
        EXPECT_EQ(out.find('='), c.pads ? c.symbols : std::string::npos) << c.input;
    }
}

TEST(QMToolsEncoder, RoundTripsEveryByteStringShape) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<std::string> inputs = {std::string(1, '\0'), std::string(2, '\0'), std::string(5, '\0'),
                                       std::string("a\0b\0", 4)};
    for (int len = 0; len <= 100; ++len) {
        std::string s(static_cast<size_t>(len), '\0');
        for (char& ch : s) ch = static_cast<char>(rng() & 0xFF);
        inputs.push_back(s);
    }
    // Holds each byte value once; values above 127 would show a sign extension of char.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    inputs.push_back(all);
    for (const std::string& in : inputs) {
        EXPECT_EQ(QMTools::qmDecodeData(encode(in)), in) << "length " << in.size();
    }
}

TEST(QMToolsEncoder, DecodeStopsAtPaddingOrForeignCharacter) {
    std::string ab = encode("ab");
    std::string cd = encode("cdef");
    EXPECT_EQ(QMTools::qmDecodeData(ab + cd), "ab");  // symbols after "=" are ignored
    std::string abc = encode("abc");
    // "!" is not in the alphabet. Decoding ends there and keeps the bytes found so far.
    EXPECT_EQ(QMTools::qmDecodeData(abc + "!" + abc), "abc");
    EXPECT_EQ(QMTools::qmDecodeData(""), "");
    // A lone trailing symbol carries no whole byte.
    EXPECT_EQ(QMTools::qmDecodeData(abc + abc.substr(0, 1)), "abc");
}

TEST(QMToolsFormat, PrintfConversions) {
    // %05.1f rounds 3.14159 to 3.1 and fills it with zeros to five characters.
    EXPECT_EQ(QMTools::getFormattedString("%d-%s-%05.1f", 42, "x", 3.14159), "42-x-003.1");
    EXPECT_EQ(QMTools::getFormattedString("%%%x", 255), "%ff");
    // The smallest int is written as a difference because 2147483648 does not fit an int before
    // the minus sign applies.
    EXPECT_EQ(QMTools::qmIntToStr(-2147483647 - 1), "-2147483648");
}

TEST(QMToolsFormat, WidthsAndPrecisionsCountCharacters) {
    // "金币" is two characters of three bytes each.
    EXPECT_EQ(QMTools::getFormattedString("[%4s]", "金币"), "[  金币]");
    // Counting bytes would add no space here, since the one character already has three, and in
    // the next line a precision of one byte would cut the character apart.
    EXPECT_EQ(QMTools::getFormattedString("[%-3s]", "金"), "[金  ]");
    EXPECT_EQ(QMTools::getFormattedString("[%.1s]", "金币"), "[金]");
    EXPECT_EQ(QMTools::getFormattedString("获得%d金币", 100), "获得100金币");
}

TEST(QMToolsFormat, LongResultsAreCutAtCharacterBoundaries) {
    std::string ascii(300, 'a');
    EXPECT_EQ(QMTools::getFormattedString("%s", ascii.c_str()), std::string(255, 'a'));
    // 100 Chinese characters are 300 bytes: only 85 whole characters fit in 255 bytes.
    std::string chinese;
    for (int i = 0; i < 100; ++i) chinese += "鸟";
    std::string cut = QMTools::getFormattedString("%s", chinese.c_str());
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_EQ(QMTools::qmGetStrLen(cut.c_str()), 85);
    std::string mixed = "a" + chinese;  // 301 bytes: 1 + 84 characters fit, 253 bytes
    std::string cutMixed = QMTools::getFormattedString("%s", mixed.c_str());
    EXPECT_EQ(cutMixed.size(), 253u);
    EXPECT_EQ(cutMixed, mixed.substr(0, 253));
}

TEST(QMToolsSplit, Table) {
    using V = std::vector<std::string>;
    struct Case {
        std::string str, sep;
        V pieces;
    };
    // A leading or doubled separator gives an empty piece, but a trailing one adds none: ".1"
    // gives two pieces, "1.2." also two. An empty text gives no piece at all.
    const Case cases[] = {
        {"1.2.3", ".", {"1", "2", "3"}}, {"1..2", ".", {"1", "", "2"}},
        {"1.2.", ".", {"1", "2"}},       {".1", ".", {"", "1"}},
        {"abc", ".", {"abc"}},           {"", ".", {}},
        {"a::b::", "::", {"a", "b"}},    {".", ".", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMTools::qmSplit(c.str, c.sep), c.pieces) << c.str;
        EXPECT_EQ(QMConfigUtils::qmSplit(c.str, c.sep), c.pieces) << c.str;
    }
}

TEST(QMToolsVersions, CompareVersionsTable) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The result is the difference of the first unequal parts, not just a sign: 1.0.2 against
    // 1.0.10 gives 2 - 10 = -8. Parts without digits compare equal, so 1.a.3 against 1.b.1 gives 3
    // - 1 = 2. If the shared parts are equal, the longer version is the greater. An empty first
    // version gives 1 even against another empty one; an empty second one alone gives -1.
    const Case cases[] = {
        {"1.0.0", "1.0.0", 0}, {"2.0", "1.9.9", 1},     {"1.0.0", "", -1},    {"", "1.0", 1},
        {"", "", 1},           {"1.0.2", "1.0.10", -8}, {"1.2", "1.2.0", -1}, {"1.2.0", "1.2", 1},
        {"1.a", "1.b", 0},     {"1.a.3", "1.b.1", 2},   {"10", "7", 3},       {"1..2", "1.0.2", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QMConfigUtils::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(QMToolsVersions, IsCurVersionExpireTable) {
    struct Case {
        const char* cur;
        const char* latest;
        bool expected;
    };
    // True means that the first version is older. Parts compare as numbers, so 1.10 is newer than
    // 1.9, and of 1.0 and 1.0.0 the shorter is older. An empty text on either side gives false.
    const Case cases[] = {
        {"1.0.0", "1.0.1", true}, {"1.0.1", "1.0.1", false}, {"1.0", "1.0.0", true},
        {"1.0.0", "1.0", false},  {"", "1.0", false},        {"1.0", "", false},
        {"2.0", "1.9.9", false},  {"1.x.1", "1.y.2", true},  {"1.10", "1.9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QMTools::isCurVersionExpire(c.cur, c.latest), c.expected) << c.cur << " vs " << c.latest;
}

TEST(QMToolsUrls, BothFileNameParsers) {
    struct Case {
        const char* url;
        const char* tools;
        const char* config;
    };
    // Both cut at the last slash, but QMTools keeps the slash and QMConfigUtils drops it. A name
    // without a slash gives an empty text from both.
    const Case cases[] = {
        {"http://example.org/imgs/ad1.png", "/ad1.png", "ad1.png"},
        {"ad1.png", "", ""},
        {"", "", ""},
        {"http://example.org/imgs/", "/", ""},
        {"/a", "/a", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMTools::parseFileNameFromUrl(c.url), c.tools) << c.url;
        EXPECT_EQ(QMConfigUtils::parseFileNameFromUrl(c.url), c.config) << c.url;
    }
}

TEST(QMToolsText, LengthsTimesAndDigits) {
    EXPECT_EQ(QMTools::qmGetStrLen("a金b"), 3);
    // A Chinese character counts as two here: 1 + 2 + 1 = 4.
    EXPECT_EQ(QMTools::qmGetCHStrLen("a金b"), 4);
    EXPECT_EQ(QMTools::qmGetCHStrLen("金币"), 4);
    EXPECT_EQ(QMTools::qmGetCHStrLen("\xe9\x87"), 2);  // cut short: the walk stops at the end
    EXPECT_EQ(QMTools::secondToStr(125), "02:05");
    // 12345 splits into 12 and 345, and the last digit of 345 is dropped without rounding.
    EXPECT_EQ(QMTools::qmGetTimeString(12345), "12'34''");
    // An empty text passes, so a caller that needs a number must check for emptiness itself.
    EXPECT_TRUE(QMTools::qmIsAllNum(""));
    EXPECT_TRUE(QMTools::qmIsAllNum("0123"));
    EXPECT_FALSE(QMTools::qmIsAllNum("12a"));
    EXPECT_FALSE(QMTools::qmIsAllNum("-1"));
}

TEST(QMToolsGeometry, RotateAngleAndCollision) {
    EXPECT_FLOAT_EQ(QMTools::getRotateAngle({0, 0}, {0, 5}), 0.0f);
    EXPECT_NEAR(QMTools::getRotateAngle({0, 0}, {5, 0}), 90.0f, 1e-3);
    // Angles are in degrees from the upward direction, positive to the right. This target lies one
    // to the left and one up, hence -45.
    EXPECT_NEAR(QMTools::getRotateAngle({1, 1}, {0, 2}), -45.0f, 1e-3);
    EXPECT_NEAR(QMTools::getRotateAngle({0, 0}, {0, -1}), 180.0f, 1e-3);
    EXPECT_EQ(QMTools::getRotateAngle({3, 3}, {3, 3}), 0.0f);
    // Each box is given as two ranges, lower limit before upper. Boxes collide only if both pairs
    // of ranges overlap; the next two checks let one pair merely touch.
    EXPECT_TRUE(QMTools::qmCheckCollision(0, 10, 0, 10, 5, 15, 5, 15));
    EXPECT_FALSE(QMTools::qmCheckCollision(0, 10, 0, 10, 10, 20, 0, 10));  // touching edges
    EXPECT_FALSE(QMTools::qmCheckCollision(0, 10, 0, 10, 0, 10, 10, 20));
}

TEST(QMToolsClock, MillisecondsFollowTheEngineClock) {
    engine::Clock* clock = engine::Clock::getInstance();
    clock->setMode(engine::Clock::Mode::Manual);
    clock->setManualMicros(1700000000123999);
    // The 999 microseconds left over are dropped, not rounded up. Adding 1001 then gives exactly
    // 125000 microseconds in the last places, hence 125.
    EXPECT_EQ(QMTools::qmGetMillisecond(), 1700000000123);
    clock->advanceMicros(1001);
    EXPECT_EQ(QMTools::qmGetMillisecond(), 1700000000125);
    // Keeps the manual clock from reaching later tests.
    engine::Clock::destroyInstance();
}

}  // namespace
