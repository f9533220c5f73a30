// Where the rasterizer breaks lines in scripts other than Latin: Chinese and Japanese between
// characters but never before a closing mark or after an opening one, Korean only at spaces.

#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TextRasterizer;
using engine::TextStyle;

// A CJK face whose ideographs, kana and Hangul are all one em wide.
const char* const font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class LineBreakTest : public ::testing::Test {
protected:
    void TearDown() override { TextRasterizer::closeFonts(); }

    // The style with room for `characters` one-em characters per line.
    static TextStyle roomFor(int characters) {
        TextStyle style;
        style.fontFile = font;
        style.fontSize = 20;
        const float em = TextRasterizer::measure("\u3042", style).width;
        style.maxLineWidth = characters * em + em / 2;
        return style;
    }
};

TEST_F(LineBreakTest, MarksStayWithTheirTextAndKoreanBreaksAtSpaces) {
    struct Case {
        const char* what;
        std::string text;
        int room;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"full stop never starts a line",
         "\u3042\u3044\u3046\u3002\u3048\u304a",
         3,
         {"\u3042\u3044", "\u3046\u3002\u3048", "\u304a"}},
        {"small kana and the long-vowel mark stay with the kana before",
         "\u30c1\u30e7\u30b3\u30ec\u30fc\u30c8",
         2,
         {"\u30c1\u30e7", "\u30b3", "\u30ec\u30fc", "\u30c8"}},
        {"opening bracket never ends a line",
         "\u3042\u3044\u300c\u3046\u300d",
         3,
         {"\u3042\u3044", "\u300c\u3046\u300d"}},
        {"Chinese full-width exclamation", "\u91d1\u5e01\u4e0d\u8db3\uff01", 4, {"\u91d1\u5e01\u4e0d", "\u8db3\uff01"}},
        {"Korean words are kept whole", "\uac00\ub098 \ub2e4\ub77c\ub9c8", 4, {"\uac00\ub098", "\ub2e4\ub77c\ub9c8"}},
        {"a Korean word longer than the line still breaks",
         "\uac00\ub098\ub2e4\ub77c\ub9c8",
         3,
         {"\uac00\ub098\ub2e4", "\ub77c\ub9c8"}},
        {"a number stays with its counter", "\u3042\u304c60\u79d2", 3, {"\u3042\u304c", "60\u79d2"}},
        {"text that fits stays on one line", "\u3042\u3044\u3002", 3, {"\u3042\u3044\u3002"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRasterizer::layoutLines(c.text, roomFor(c.room)), c.lines) << c.what;
    }
}

}  // namespace
