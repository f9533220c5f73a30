/*
 * Checks text labels and atlas labels on both the OpenGL and the CPU target, by their measured
 * size and by the pixels they leave on a black screen. Most tests create a label, put it on screen
 * with show and then read the drawn ink back through the fixture. Others look at line layout, at
 * how often a label rebuilds its picture, or at what is logged when the font cannot be found.
 */
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/ResourceCheck.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderFixture.h"

#include <string>

using namespace engine;
using namespace rendertest;

namespace {

const char* const font = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

class LabelTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    // Replaces the fixture's own set-up so that the target comes from the test parameter.
    void SetUp() override { SetUpWith(GetParam()); }
};

// True when inner lies within outer, each side being allowed to stick out by slack. With outer
// starting at x = 100 and the default slack, ink from 99 passes and ink from 98.5 does not.
bool inside(const Rect& inner, const Rect& outer, float slack = 1.0f) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

TEST_P(LabelTest, DrawsWithinItsBoxAndWrapsAtItsWidth) {
    const std::string text = "Flocks of birds cross the sky in long lines";
    Label* single = Label::createWithTTF(text, font, 24);
    Label* wrapped = Label::createWithTTF(text, font, 24);
    wrapped->setMaxLineWidth(150);
    // The same text must be over 300 wide on one line but at most 150 when wrapped. The heights
    // then tell the line counts apart: at least 72 for three or more lines of size 24, under 48
    // for a single one.
    EXPECT_GT(single->getContentSize().width, 300.0f);
    EXPECT_LE(wrapped->getContentSize().width, 150.0f);
    EXPECT_GE(wrapped->getContentSize().height, 3 * 24.0f);
    EXPECT_LT(single->getContentSize().height, 2 * 24.0f);

    // With the anchor at the lower left corner, the position and content size give the label's box
    // directly. Y grows upwards, so getMaxY is the top.
    wrapped->setAnchorPoint({0, 0});
    wrapped->setPosition(100, 200);
    show(wrapped);
    Rect box(100, 200, wrapped->getContentSize().width, wrapped->getContentSize().height);
    Rect ink = inkBounds();
    ASSERT_GT(ink.size.width, 0.0f) << "nothing drawn";
    EXPECT_TRUE(inside(ink, box)) << "ink (" << ink.origin.x << ", " << ink.origin.y << ", " << ink.size.width << ", "
                                  << ink.size.height << ") outside the label's box";
    // Several lines really are drawn: ink reaches into the box's top and bottom thirds.
    EXPECT_GT(ink.getMaxY(), box.getMaxY() - box.size.height / 3);
    EXPECT_LT(ink.getMinY(), box.getMinY() + box.size.height / 3);
}

TEST_P(LabelTest, ChineseClosingMarksNeverBeginALine) {
    const std::string text = "玩得开心吗？去商店给我们评个分，就送你五百金币和每种道具各一个！";
    TextStyle style;
    style.fontFile = font;
    style.fontSize = 26;
    // Every width from about 4 to 20 characters, so that each mark lands at a line's end once.
    for (float width = 110.0f; width <= 520.0f; width += 13.0f) {
        // Characters are about 26 wide, and steps of 13 move the break by half a character at a
        // time, so the marks meet the line end at many different widths.
        style.maxLineWidth = width;
        std::string joined;
        for (const std::string& line : TextRasterizer::layoutLines(text, style)) {
            ASSERT_FALSE(line.empty()) << width;
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 exactly when the line begins with the mark.
            for (const char* mark : {"，", "？", "！"}) EXPECT_NE(line.rfind(mark, 0), 0u) << width << ": " << line;
            joined += line;
        }
        // Joining the lines must give the text back: moving a mark to another line may neither
        // lose nor repeat a character.
        EXPECT_EQ(joined, text) << width;
    }
}

TEST_P(LabelTest, AnchorMiddleCentresTheTextAndOutlineWidensIt) {
    Label* plain = Label::createWithTTF("99", font, 40);
    Label* outlined = Label::createWithTTF("99", font, 40);
    outlined->setTextColor({255, 255, 255, 255});
    outlined->enableOutline({255, 0, 0, 255}, 3);
    // An outline of 3 adds 3 on each side, hence 6 in both width and height.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);
    outlined->setPosition(568, 320);
    show(outlined);
    Rect ink = inkBounds();
    ASSERT_GT(ink.size.width, 0.0f);
    EXPECT_NEAR(ink.getMidX(), 568.0f, 4.0f);
    // The outline is drawn: some red pixels at the edge of the glyphs, white inside.
    const Image& frame = backend->getLastFrame();
    int red = 0, white = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.at(x, y);
            // The thresholds leave a gap between the two colours, so pixels where red and white
            // blend count as neither.
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++red;
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
}

TEST_P(LabelTest, RightAlignedLinesEndAtTheRightEdge) {
    // The longer second line sets the width of the box, so the short first line has room to move
    // and its alignment shows.
    Label* label = Label::createWithTTF("ab\nmuch longer line", font, 24);
    label->setAlignment(TextHAlignment::RIGHT);
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 300);
    show(label);
    Size size = label->getContentSize();
    // The first (top) line: only its right part has ink.
    float topRowY = 300 + size.height - size.height / 4;
    bool inkLeft = false, inkRight = false;
    // The row sampled is a quarter of the height below the top, the middle of the upper of two
    // lines. At a height of 56 that is y = 300 + 56 - 14 = 342.
    for (float x = 100; x < 100 + size.width; x += 1) {
        bool ink = !near(at(x, topRowY), BLACK, 40);
        if (x < 100 + size.width / 2)
            inkLeft |= ink;
        else
            inkRight |= ink;
    }
    EXPECT_FALSE(inkLeft);
    EXPECT_TRUE(inkRight);
}

TEST_P(LabelTest, PictureIsRedrawnOnlyWhenTextOrStyleChanges) {
    Label* label = Label::createWithTTF("100", font, 20);
    label->setTextColor({255, 255, 0, 255});
    label->enableOutline({0, 0, 0, 255}, 1);
    show(label);
    EXPECT_EQ(label->getRebuildCount(), 1);
    // Setting values equal to the current ones must not count as a change, and neither must
    // drawing further frames.
    label->setString("100");
    label->setTextColor({255, 255, 0, 255});
    stepFrames(5);
    EXPECT_EQ(label->getRebuildCount(), 1);
    label->setString("2000");
    // The size is asked for before the new text is drawn. The count of 2 below shows that
    // measuring and drawing share one rebuild.
    float before = label->getContentSize().width;
    stepFrames(3);
    EXPECT_EQ(label->getRebuildCount(), 2);
    // An empty text has no size and must also clear the old picture from the screen.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    drawFrame();
    EXPECT_EQ(inkBounds().size.width, 0.0f);
    EXPECT_GT(before, 0.0f);
}

// The game's font has Chinese glyphs only; Latin letters come from the fallback font, so they
// keep their own widths instead of all showing as equal "missing glyph" boxes.
TEST_P(LabelTest, CharactersTheFontLacksComeFromTheFallbackFont) {
    float narrow = Label::createWithTTF("iiii", font, 30)->getContentSize().width;
    float wide = Label::createWithTTF("WWWW", font, 30)->getContentSize().width;
    // Equal placeholder boxes would make both widths the same, so a clear ratio proves that real
    // glyph widths are used.
    EXPECT_GT(wide, 2 * narrow);
    Label* mixed = Label::createWithTTF("\u91d1\u5e01 x100", font, 30);
    show(mixed);
    EXPECT_GT(inkBounds().size.width, 0.0f);
    // The Latin part must add width to the two Chinese characters, so it was not dropped from the
    // mixed text.
    EXPECT_GT(mixed->getContentSize().width, Label::createWithTTF("\u91d1\u5e01", font, 30)->getContentSize().width);
}

TEST_P(LabelTest, MissingFontIsReportedAndDrawsNothing) {
    ResourceCheck::setStrictMode(false);
    int lines = 0;
    // The sink counts log lines in a local variable held by reference, so it is removed before the
    // test ends.
    setLogSink([&](const std::string&) { ++lines; });
    Label* label = Label::createWithTTF("text", "fonts/none.ttf", 20);
    ASSERT_TRUE(label);
    show(label);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    // Creating, showing and measuring the label together report the missing font once, not once
    // per use.
    EXPECT_EQ(lines, 1);
    setLogSink({});
}

TEST_P(LabelTest, AtlasLabelDrawsCellsOfTheCharacterMap) {
    // Cells 10 x 20 for '0' to '3': red, green, blue, white.
    const Color4B cells[] = {RED, GREEN, BLUE, WHITE};
    writePicture("digits.png", makeImage(40, 20, [&](int x, int) { return cells[x / 10]; }));
    // A character's cell is its distance from '0': '3' takes cell 3 (white), '0' cell 0 (red) and
    // '2' cell 2 (blue). The samples below sit in the middle of each 10 wide cell, and x = 135
    // lies past the label's end.
    LabelAtlas* label = LabelAtlas::create("302", "digits.png", 10, 20, '0');
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(30, 20));
    label->setPosition(100, 100);
    show(label);
    EXPECT_TRUE(near(at(105, 110), WHITE));
    EXPECT_TRUE(near(at(115, 110), RED));
    EXPECT_TRUE(near(at(125, 110), BLUE));
    EXPECT_TRUE(near(at(135, 110), BLACK));
    label->setString("19");  // '9' lies outside the map: an empty cell
    drawFrame();
    // The character without a cell still takes up its 10 pixels, so the label stays two cells
    // wide.
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    EXPECT_TRUE(near(at(105, 110), GREEN));
    EXPECT_TRUE(near(at(115, 110), BLACK));
}

// Runs each test above once per target and puts the target's name in the test name, so a failure
// tells which one is at fault.
INSTANTIATE_TEST_SUITE_P(Targets, LabelTest, ::testing::Values(Target::OpenGL, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
