/*
 * Checks Utf16's two conversions against tables of byte strings and their expected code units.
 * Well-formed text is sent both ways; malformed UTF-8 and unpaired surrogates go one way only,
 * since replacement loses the input.
 */
#include "engine/base/Utf16.h"

#include <gtest/gtest.h>

#include <string>

using engine::Utf16;

namespace {

struct Case {
    // Ends at its first zero byte, so text holding U+0000 can't be a row here; zeros are tested
    // apart with counted strings.
    const char* utf8;
    std::u16string utf16;
};

}  // namespace

TEST(Utf16Test, WellFormedTextCrossesBothWaysWhole) {
    const Case cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"\x7F\xC2\x80\xDF\xBF", u"\u007F\u0080\u07FF"},
        {"\xE0\xA0\x80\xEF\xBF\xBD\xEF\xBF\xBF", u"\u0800\uFFFD\uFFFF"},
        {"鸟 \xF0\x9F\xA6\x86", u"鸟 \U0001F986"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16::toUtf8(c.utf16), c.utf8) << c.utf8;
    }
    EXPECT_EQ(Utf16::fromUtf8("\xF0\x9F\xA6\x86").size(), 2u);  // one surrogate pair
}

// A cut-off prefix that could have begun a character gives one replacement, as F0 9F A6 does. E0
// 80 AF gives three, because 80 can't follow E0 and each byte then fails alone.
TEST(Utf16Test, MalformedUtf8BecomesReplacementCharacters) {
    const Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},                            // a stray continuation byte
        {"\xFF\xFE", u"\uFFFD\uFFFD"},                      // never valid
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\xA6", u"\uFFFD"},                        // cut short at the end
        {"\xF0\x9F\xA6!", u"\uFFFD!"},                      // cut short in the middle
        {"\xE4\xB8 \xE4\xB8\x80", u"\uFFFD \u4E00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16::toUtf8(u"a\xD83E"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Utf16::toUtf8(u"\xDD86z"), "\xEF\xBF\xBDz");
    EXPECT_EQ(Utf16::toUtf8(std::u16string{0xDD86, 0xD83E}), "\xEF\xBF\xBD\xEF\xBF\xBD");  // reversed pair
    // The first D83E has no partner and is replaced; the second joins DD86: 0x10000 + (0x3E << 10)
    // + 0x186 = U+1F986.
    EXPECT_EQ(Utf16::toUtf8(std::u16string{0xD83E, 0xD83E, 0xDD86}), "\xEF\xBF\xBD\xF0\x9F\xA6\x86");
    EXPECT_EQ(Utf16::toUtf8(std::u16string(2, u'\0')), std::string(2, '\0'));
}
