/*
 * Cuts sprites out of a small sheet and checks their trimming, turning and flipping on screen,
 * then how the caches report misses, share pictures and let them go. The sheet exists twice, as
 * pixels painted by sheetImage and as rectangles in sheetPlist, and the two must be changed
 * together. The fixture writes both files before each test, but a test has to load the plist
 * itself before it asks for frames by name. Tests that count messages put their own log sink or
 * failure hook in place before causing a miss.
 */
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/ResourceCheck.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <string>
#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

// A 64 x 32 sheet: "a.png" plain red 16 x 16; "b.png" green, trimmed to 8 x 8 of 16 x 16 and
// moved by (2, -2); "c.png" an 8 x 16 picture (blue top half, white bottom half) stored turned
// a quarter clockwise as 16 x 8 at (32, 0); "d.png" an 8 x 16 quadrant picture (red top-left,
// green top-right, blue bottom-left, white bottom-right) stored turned as 16 x 8 at (48, 8).
const char* const sheetPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>a.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{16,16}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{16,16}}</string>
      <key>sourceSize</key><string>{16,16}</string>
    </dict>
    <key>b.png</key>
    <dict>
      <key>frame</key><string>{{16,0},{8,8}}</string>
      <key>offset</key><string>{2,-2}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{6,6},{8,8}}</string>
      <key>sourceSize</key><string>{16,16}</string>
    </dict>
    <key>c.png</key>
    <dict>
      <key>frame</key><string>{{32,0},{8,16}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{8,16}}</string>
      <key>sourceSize</key><string>{8,16}</string>
    </dict>
    <key>d.png</key>
    <dict>
      <key>frame</key><string>{{48,8},{8,16}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{8,16}}</string>
      <key>sourceSize</key><string>{8,16}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{64,32}</string>
  </dict>
</dict>
</plist>
)";

// Paints the layout the plist describes, with rows counted from the top. Turned frames are listed
// there with their upright size, 8 x 16, but take up 16 x 8 pixels here.
Image sheetImage() {
    return makeImage(64, 32, [](int x, int y) -> Color4B {
        if (x < 16 && y < 16) return RED;
        if (x >= 16 && x < 24 && y < 8) return GREEN;
        if (x >= 32 && x < 48 && y < 8) return x >= 40 ? BLUE : WHITE;  // top of "c" on the right
        if (x >= 48 && y >= 8 && y < 16) {
            // "d": an 8 x 16 quadrant picture turned a quarter clockwise; the picture's point
            // (sx, sy) from its top-left is stored at (15 - sy, sx).
            const int sx = y - 8, sy = 15 - (x - 48);
            // For example, sheet pixel (63, 8) gives sx = 0 and sy = 0, the red top-left corner,
            // and (48, 15) gives sx = 7 and sy = 15, the white bottom-right.
            if (sy < 8) return sx < 4 ? RED : GREEN;
            return sx < 4 ? BLUE : WHITE;
        }
        // The rest is transparent, so a frame cut from the wrong place shows the background
        // instead of a plausible colour.
        return {0, 0, 0, 0};
    });
}

class SpriteSheetTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // here before going on.
        if (IsSkipped()) return;
        writePicture("sheet.png", sheetImage());
        folder->write("sheet.plist", sheetPlist);
    }
};

TEST_F(SpriteSheetTest, FramesKeepTrimOffsetAndRotation) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* b = SpriteFrameCache::getInstance()->getSpriteFrameByName("b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getOriginalSize(), Size(16, 16));
    EXPECT_EQ(b->getRect(), Rect(16, 0, 8, 8));
    // The offset runs from the centre of the untrimmed box to the centre of the trimmed part, with
    // y upwards: (8 + 2, 8 - 2) = (10, 6). Eight pixels around that give 6..14 by 2..10.
    EXPECT_EQ(b->getOffset(), Vec2(2, -2));

    Node* root = Node::create();
    const char* names[] = {"a.png", "b.png", "c.png"};
    float x = 100;
    for (const char* name : names) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        ASSERT_TRUE(s) << name;
        // With the anchor at the corner, a point on screen is the sprite's position plus the point
        // inside its untrimmed box.
        s->setAnchorPoint({0, 0});
        s->setPosition(x, 100);
        root->addChild(s);
        x += 100;
    }
    show(root);
    EXPECT_TRUE(near(at(108, 108), RED));
    // Trimmed: the green 8 x 8 sits at (6, 2)-(14, 10) of the 16 x 16 box.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("b.png")->getContentSize(), Size(16, 16));
    EXPECT_TRUE(near(at(210, 104), GREEN)) << at(210, 104);
    // (7, 9) in the box is just inside the trimmed part's top-left corner. The next two probes, at
    // (4, 4) and (10, 12), are inside the box but outside the green, so they must stay black.
    EXPECT_TRUE(near(at(207, 109), GREEN)) << at(207, 109);
    EXPECT_TRUE(near(at(204, 104), BLACK)) << at(204, 104);
    EXPECT_TRUE(near(at(210, 112), BLACK)) << at(210, 112);
    // Rotated in the sheet, upright on screen: blue on top, white below, 8 wide and 16 high.
    EXPECT_TRUE(near(at(304, 112), BLUE)) << at(304, 112);
    EXPECT_TRUE(near(at(304, 104), WHITE)) << at(304, 104);
    // A frame drawn as it is stored would be 16 wide and cover this point.
    EXPECT_TRUE(near(at(310, 104), BLACK)) << at(310, 104);
    // All three frames come from one texture: one batch.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getBatches().size(), 1u);
}

// Missing values become 0, and so do values a float cannot hold, such as 1e999 and 1e-50. Entries
// do not always map one to one to slots: in "{{-nan,inf},{1e999,7}}" three entries stand before
// the 7, yet it lands in the third slot, so one of them takes no slot at all.
TEST(FrameGeometryTest, NumbersAreReadInOrderAndOnlyFiniteOnesKept) {
    const struct {
        const char* text;
        float expected[4];
    } cases[] = {
        {"{{1,2},{3,4}}", {1, 2, 3, 4}},
        {"{{-1.5,+2},{0.25,-0}}", {-1.5f, 2, 0.25f, 0}},
        {"{5,6}", {5, 6, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"{{-nan,inf},{1e999,7}}", {0, 0, 7, 0}},
        {"{{1e-50,.},{-,3}}", {0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled with 9 beforehand, so a slot the parser leaves unwritten is told apart from one
        // it sets to 0.
        float out[4] = {9, 9, 9, 9};
        SpriteFrameCache::parseGeometry(c.text, out, 4);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << i;
    }
}

// A flip applies to the upright picture. For a frame stored turned, left and right on screen run
// along the sheet's vertical axis, so flipping the stored axes directly would swap the wrong pair
// of corners.
TEST_F(SpriteSheetTest, RotatedFramesFlipLikeAnyOther) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    // Corners as seen on screen. Flipping x swaps the two columns, flipping y swaps the two rows,
    // and both together equal a half turn.
    const struct {
        bool flipX = false, flipY = false;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {false, false, RED, GREEN, BLUE, WHITE},
        {true, false, GREEN, RED, WHITE, BLUE},
        {false, true, BLUE, WHITE, RED, GREEN},
        {true, true, WHITE, BLUE, GREEN, RED},
    };
    Node* root = Node::create();
    float x = 100;
    for (const auto& c : cases) {
        Sprite* s = Sprite::createWithSpriteFrameName("d.png");
        ASSERT_TRUE(s);
        s->setAnchorPoint({0, 0});
        s->setScale(4.0f);  // 32 x 64 on screen
        s->setPosition(x, 300);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        root->addChild(s);
        x += 100;
    }
    show(root);
    // Walks over the sprites again with the spacing used to place them.
    x = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flipX ? "flipped x" : "") + (c.flipY ? " flipped y" : ""));
        // Each sprite covers 32 x 64 from (x, 300), so a quadrant is 16 x 32 and these four probes
        // are the quadrant centres: 8 and 24 across, 316 and 348 up.
        EXPECT_TRUE(near(at(x + 8, 348), c.topLeft)) << at(x + 8, 348);
        EXPECT_TRUE(near(at(x + 24, 348), c.topRight)) << at(x + 24, 348);
        EXPECT_TRUE(near(at(x + 8, 316), c.bottomLeft)) << at(x + 8, 316);
        EXPECT_TRUE(near(at(x + 24, 316), c.bottomRight)) << at(x + 24, 316);
        EXPECT_TRUE(near(at(x + 40, 330), BLACK)) << at(x + 40, 330);  // 32 wide, no more
        x += 100;
    }
}

// Misses are remembered by kind as well as by name, since "nope.png" is reported once as a frame
// and once as a picture file.
TEST_F(SpriteSheetTest, MissingFrameLogsOneLinePerNameAndYieldsNull) {
    ResourceCheck::setStrictMode(false);
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it is taken away again on the test's last
    // line.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    // Asked for every frame for a while: still one line per missing name.
    for (int frame = 0; frame < 500; ++frame) {
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"), nullptr);
        EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
        EXPECT_EQ(Sprite::createWithSpriteFrameName("other.png"), nullptr);
        EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    }
    // The 500 rounds make 2000 failed requests. Both ways of asking for the frame "nope.png" share
    // one line, which leaves three, in the order of the first round.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"nope.png\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"other.png\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("picture file \"nope.png\""), std::string::npos) << lines[2];
    setLogSink({});
}

// A missing frame, picture and sheet each call the hook once. The calls still return null or
// false, so callers must handle that even when the hook has been told.
TEST_F(SpriteSheetTest, StrictModeTurnsAMissTheFailureHook) {
    std::vector<std::string> failures;
    ResourceCheck::setFailureHook([&](const std::string& m) { failures.push_back(m); });
    setLogSink([](const std::string&) {});
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("missing.png"), nullptr);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("missing.plist"));
    ASSERT_EQ(failures.size(), 3u);
    // Failures arrive in call order, so index 1 is the picture.
    EXPECT_NE(failures[1].find("missing.png"), std::string::npos);
    setLogSink({});
}

TEST_F(SpriteSheetTest, RemovingASheetDropsItsFramesAndRemovingThePictureFreesIt) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(frames->addSpriteFramesWithFile("sheet.plist"));  // twice is harmless
    // Loading the sheet a second time adds no duplicates: the four frames of the plist remain
    // four.
    EXPECT_EQ(frames->getSpriteFrameCount(), 4u);
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("sheet.plist"));
    // A frame replaced under the same name by another source is not the sheet's any more.
    writePicture("other.png", solidImage(4, 4, WHITE));
    // Removing a sheet has to look at where a frame came from, not only at its name, or this
    // replacement would be dropped with the rest.
    frames->addSpriteFrame(SpriteFrame::create("other.png"), "a.png");
    frames->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(frames->findSpriteFrame("b.png"), nullptr);
    EXPECT_NE(frames->findSpriteFrame("a.png"), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("sheet.plist"));
    frames->removeSpriteFramesFromFile("never-loaded.plist");  // harmless

    TextureCache* textures = TextureCache::getInstance();
    Texture2D* sheet = textures->getTextureForKey("sheet.png");
    ASSERT_TRUE(sheet);
    // The same pointer means that the picture the sheet loaded is shared with direct requests for
    // it.
    EXPECT_EQ(textures->addImage("sheet.png"), sheet);  // one picture, loaded once
    // The pointer in sheet is not used after this line, because the cache no longer keeps that
    // texture alive.
    textures->removeTextureForKey("sheet.png");
    EXPECT_EQ(textures->getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), 1u);           // "other.png" stays
    EXPECT_NE(textures->addImage("sheet.png"), nullptr);  // loads again from the file
}

TEST_F(SpriteSheetTest, ChangedPixelsReachTheScreenOnTheNextFrame) {
    Texture2D* texture = TextureCache::getInstance()->addImage(solidImage(10, 10, RED), "made-in-memory");
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    show(sprite);
    EXPECT_TRUE(near(at(100, 100), RED));
    // The sprite and texture objects stay the same and only the pixels change. A target that kept
    // drawing from its earlier copy would still show red after the next frame.
    texture->setImage(solidImage(10, 10, GREEN));
    drawFrame();
    EXPECT_TRUE(near(at(100, 100), GREEN));
}

}  // namespace
