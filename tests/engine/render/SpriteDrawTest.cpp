/*
 * Draws sprites and colour layers, reads pixels back from the rendered frame and compares them
 * with colours worked out by hand. The parameterised suites run one body per rendering target, so
 * a target that disagrees fails under its own name, while the plain fixtures cover window
 * stretching and smooth edges. A test writes its pictures to files first, because sprites load
 * them by name, then builds a node tree, shows it and probes points. Probes through at() use
 * design coordinates with y growing upwards, whereas picture rows and readPixel count from the
 * top.
 */
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <cmath>

using namespace engine;
using namespace rendertest;

namespace {

// Takes its target from the test parameter, so each TEST_P body below runs again for every target
// in the instantiation list.
class SpriteDrawTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override { SetUpWith(GetParam()); }
};

// A point in design coordinates and the colour wanted there. Keep points clear of the borders
// between colours, where filtering may mix two of them.
struct Probe {
    Vec2 at;
    Color4B expected;
};

// One way of placing the picture. The probes include points just outside it in several cases,
// where BLACK proves that the sprite ends where it should.
struct Placement {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float rotation;
    Vec2 scale;
    bool flipX, flipY;
    std::vector<Probe> probes;
};

// A 40 x 20 quadrant picture (top-left red, top-right green, bottom-left blue, bottom-right
// white) placed in different ways; expected colours worked out by hand.
TEST_P(SpriteDrawTest, PixelsLandWhereTheTransformPutsThem) {
    writePicture("quad.png", quadrantImage(40, 20));
    // clang-format off
    const std::vector<Placement> cases = {
        {"anchor bottom-left",
         {0, 0}, {100, 100}, 0, {1, 1}, false, false,
         {{{105, 105}, BLUE}, {{105, 115}, RED}, {{135, 115}, GREEN}, {{135, 105}, WHITE},
          {{95, 95}, BLACK}, {{145, 110}, BLACK}, {{110, 125}, BLACK}}},
        {"anchor middle",
         {0.5f, 0.5f}, {300, 100}, 0, {1, 1}, false, false,
         {{{285, 95}, BLUE}, {{285, 105}, RED}, {{315, 105}, GREEN}, {{315, 95}, WHITE},
          {{275, 100}, BLACK}, {{300, 115}, BLACK}}},
        {"anchor top-right",
         {1, 1}, {500, 100}, 0, {1, 1}, false, false,
         {{{465, 85}, BLUE}, {{465, 95}, RED}, {{495, 95}, GREEN}, {{495, 85}, WHITE},
          {{505, 95}, BLACK}, {{480, 105}, BLACK}}},
        // Clockwise quarter turn: the picture's top faces +x.
        {"rotated 90 clockwise",
         {0.5f, 0.5f}, {300, 300}, 90, {1, 1}, false, false,
         {{{305, 310}, RED}, {{295, 310}, BLUE}, {{305, 290}, GREEN}, {{295, 290}, WHITE},
          {{300, 325}, BLACK}, {{315, 300}, BLACK}}},
        {"rotated 180",
         {0.5f, 0.5f}, {500, 300}, 180, {1, 1}, false, false,
         {{{515, 295}, RED}, {{485, 295}, GREEN}, {{515, 305}, BLUE}, {{485, 305}, WHITE}}},
        {"scaled 2 x 0.5",
         {0, 0}, {700, 100}, 0, {2, 0.5f}, false, false,
         {{{710, 102}, BLUE}, {{710, 108}, RED}, {{770, 108}, GREEN}, {{770, 102}, WHITE},
          {{710, 113}, BLACK}, {{785, 105}, BLACK}}},
        {"flipped x",
         {0, 0}, {100, 400}, 0, {1, 1}, true, false,
         {{{105, 415}, GREEN}, {{135, 415}, RED}, {{105, 405}, WHITE}, {{135, 405}, BLUE}}},
        {"flipped y",
         {0, 0}, {300, 400}, 0, {1, 1}, false, true,
         {{{305, 405}, RED}, {{305, 415}, BLUE}, {{335, 405}, GREEN}, {{335, 415}, WHITE}}},
        {"negative scale y",
         {0, 0}, {500, 420}, 0, {1, -1}, false, false,
         {{{505, 405}, RED}, {{505, 415}, BLUE}, {{535, 405}, GREEN}}},
    };
    // clang-format on
    for (const Placement& c : cases) {
        // Each case gets a fresh scene, so a sprite from an earlier case cannot colour the probes
        // of a later one.
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create("quad.png");
        ASSERT_TRUE(sprite);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        // Positive angles turn clockwise. At 90 degrees an offset (x, y) from the anchor becomes
        // (y, -x): the centre of the red quadrant, at (-10, 5), moves to (5, 10), which is the
        // probe (305, 310) for a sprite at (300, 300).
        sprite->setRotation(c.rotation);
        // A negative scale mirrors about the anchor, not about the picture's middle. With the
        // anchor at the bottom and y = 420, a scale of -1 covers 400 to 420, with the red top row
        // lowest.
        sprite->setScale(c.scale.x, c.scale.y);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene->addChild(sprite);
        // Only the first case starts the director with a scene; the later ones replace the scene
        // that is already running.
        if (Director::getInstance()->getRunningScene())
            Director::getInstance()->replaceScene(scene);
        else
            Director::getInstance()->runWithScene(scene);
        // Two frames are drawn so that a replaced scene has become the running one before pixels
        // are read.
        drawFrame();
        drawFrame();
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(near(at(p.at.x, p.at.y), p.expected))
                << c.name << " at (" << p.at.x << ", " << p.at.y << "): " << at(p.at.x, p.at.y) << " expected "
                << p.expected;
        }
    }
}

// Opacity of a parent multiplies into its children unless cascading is switched off. On the black
// background a white sprite's colour equals its effective opacity, so the numbers can be read
// straight off the pixels.
TEST_P(SpriteDrawTest, ColourTintsAndOpacityCascades) {
    writePicture("white.png", solidImage(20, 20, WHITE));
    Node* parent = Node::create();
    parent->setOpacity(128);
    Sprite* cascaded = Sprite::create("white.png");
    cascaded->setPosition(100, 100);
    parent->addChild(cascaded);
    Sprite* independent = Sprite::create("white.png");
    independent->setPosition(200, 100);
    independent->setCascadeOpacityEnabled(false);
    Node* holder = Node::create();
    // The holder stands between the half-transparent parent and the sprite. With cascading off
    // here, the parent's 128 stops at the holder and the sprite stays fully white.
    holder->setCascadeOpacityEnabled(false);
    holder->addChild(independent);
    parent->addChild(holder);
    Sprite* tinted = Sprite::create("white.png");
    tinted->setPosition(300, 100);
    tinted->setColor({255, 128, 0});
    parent->addChild(tinted);
    show(parent);
    EXPECT_TRUE(near(at(100, 100), {128, 128, 128, 255})) << at(100, 100);
    EXPECT_TRUE(near(at(200, 100), WHITE)) << at(200, 100);
    // Tint and inherited opacity multiply: green is 255 * 128/255 = 128 from the tint, then 128 *
    // 128/255 = 64 from the parent.
    EXPECT_TRUE(near(at(300, 100), {128, 64, 0, 255})) << at(300, 100);

    // The child has already been drawn at 128, so this also checks that a later change on the
    // parent reaches it without touching the child itself.
    parent->setOpacity(255);
    drawFrame();
    EXPECT_TRUE(near(at(100, 100), WHITE)) << at(100, 100);
}

// The three sprites share one picture over grey 100. Opaque normal blending replaces the grey,
// while additive blending adds to it and leaves green and blue at 100.
TEST_P(SpriteDrawTest, AdditiveBlendingBrightensNormalCovers) {
    writePicture("red.png", solidImage(20, 20, {150, 0, 0, 255}));
    LayerColor* grey = LayerColor::create({100, 100, 100, 255});
    Sprite* normal = Sprite::create("red.png");
    normal->setPosition(100, 100);
    grey->addChild(normal);
    Sprite* additive = Sprite::create("red.png");
    additive->setPosition(200, 100);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    grey->addChild(additive);
    Sprite* halfAdditive = Sprite::create("red.png");
    halfAdditive->setPosition(300, 100);
    halfAdditive->setBlendMode(BlendMode::Additive);
    // Opacity scales what is added: 150 * 128/255 is about 75, so red ends at 100 + 75 = 175.
    halfAdditive->setOpacity(128);
    grey->addChild(halfAdditive);
    show(grey);
    EXPECT_TRUE(near(at(100, 100), {150, 0, 0, 255})) << at(100, 100);
    EXPECT_TRUE(near(at(200, 100), {250, 100, 100, 255})) << at(200, 100);
    EXPECT_TRUE(near(at(300, 100), {175, 100, 100, 255})) << at(300, 100);
    // No sprite lies here, so the grey must be unchanged.
    EXPECT_TRUE(near(at(400, 100), {100, 100, 100, 255})) << at(400, 100);
}

// A sum past 255 stops at 255 (a wrapped 350 would show as 94), drawn straight, turned or
// scaled, on every target.
TEST_P(SpriteDrawTest, AdditiveBlendingSaturatesInsteadOfWrapping) {
    writePicture("bright.png", solidImage(40, 40, {150, 250, 10, 255}));
    // Every channel overflows with this base: 200 + 150 = 350, 120 + 250 = 370 and 250 + 10 = 260.
    // Wrapping in any single channel would therefore break the expected white.
    LayerColor* base = LayerColor::create({200, 120, 250, 255});
    // The 150 unit spacing keeps the sprites apart, even the largest at 40 * 1.7 = 68 units wide,
    // so no point receives two additions.
    const struct {
        Vec2 at;
        float rotation = 0;
        float scale = 0;
    } placements[] = {{{100, 100}, 0.0f, 1.0f}, {{250, 100}, 30.0f, 1.0f}, {{400, 100}, 0.0f, 1.7f}};
    for (const auto& p : placements) {
        Sprite* sprite = Sprite::create("bright.png");
        sprite->setPosition(p.at);
        sprite->setRotation(p.rotation);
        sprite->setScale(p.scale);
        sprite->setBlendMode(BlendMode::Additive);
        base->addChild(sprite);
    }
    show(base);
    for (const auto& p : placements) {
        EXPECT_TRUE(near(at(p.at.x, p.at.y), {255, 255, 255, 255})) << at(p.at.x, p.at.y) << " at " << p.at.x;
    }
    EXPECT_TRUE(near(at(550, 100), {200, 120, 250, 255})) << at(550, 100);
}

TEST_P(SpriteDrawTest, StraightAlphaPictureBlendsOverWhatIsBelow) {
    writePicture("half.png", solidImage(20, 20, {0, 0, 255, 128}));
    LayerColor* base = LayerColor::create({200, 0, 0, 255});
    Sprite* sprite = Sprite::create("half.png");
    sprite->setPosition(100, 100);
    base->addChild(sprite);
    show(base);
    // Blue is 255 * 128/255 = 128 and the red below keeps 127/255 of its 200, about 100. Had the
    // colour been taken as already multiplied by alpha, blue would come out as 255.
    EXPECT_TRUE(near(at(100, 100), {100, 0, 128, 255})) << at(100, 100);
}

// The position is the layer's bottom-left corner, so it covers 50..150 by 60..110. The probes lie
// five units either side of the right and top edges.
TEST_P(SpriteDrawTest, LayerColorCoversItsRectangle) {
    LayerColor* layer = LayerColor::create({0, 200, 0, 255}, 100, 50);
    layer->setPosition(50, 60);
    show(layer);
    EXPECT_TRUE(near(at(55, 65), {0, 200, 0, 255}));
    EXPECT_TRUE(near(at(145, 105), {0, 200, 0, 255}));
    EXPECT_TRUE(near(at(155, 65), BLACK));
    EXPECT_TRUE(near(at(55, 115), BLACK));
}

TEST_P(SpriteDrawTest, ChildrenBelowZeroGoUnderTheirParentAndHigherZGoesOnTop) {
    writePicture("red.png", solidImage(40, 40, RED));
    writePicture("green.png", solidImage(40, 40, GREEN));
    writePicture("blue.png", solidImage(40, 40, BLUE));
    writePicture("white.png", solidImage(40, 40, WHITE));
    // The parent covers 580..620 on both axes; children sit in its local space (origin at its
    // bottom-left corner, 580, 380).
    Sprite* parent = Sprite::create("red.png");
    parent->setPosition(600, 400);
    // Positions are those of the child's centre in the parent's space: (20, 40) becomes (600, 420)
    // on screen, and a 40 unit picture then covers 580..620 by 400..440.
    auto child = [&](const char* picture, float x, float y, int z) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(x, y);
        parent->addChild(s, z);
    };
    // The children are added in an order that differs from their z order, so insertion order alone
    // would give the wrong picture.
    child("white.png", 20, 40, 1);  // 580..620 x 400..440, over everything
    child("blue.png", 40, 20, -1);  // 600..640 x 380..420, under the parent
    child("green.png", 20, 50, 0);  // 580..620 x 410..450, over the parent, under white
    child("green.png", 0, 20, -2);  // 560..600 x 380..420, under the parent
    show(parent);
    // The first two points are where blue and the lower green overlap the parent and must be
    // hidden; the next two are where they stick out beside it. At (600, 415) white, green and the
    // parent all overlap, and at (600, 445) green shows above white's upper edge.
    const std::vector<Probe> probes = {
        {{610, 390}, RED},   {{590, 390}, RED},   {{635, 400}, BLUE},  {{565, 400}, GREEN},
        {{600, 415}, WHITE}, {{610, 405}, WHITE}, {{600, 445}, GREEN},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(at(p.at.x, p.at.y), p.expected)) << p.at.x << ", " << p.at.y << ": " << at(p.at.x, p.at.y);
    }
}

// Google Test builds test names from this suffix, so targetName must give each target a different
// one.
INSTANTIATE_TEST_SUITE_P(Targets, SpriteDrawTest, ::testing::Values(Target::OpenGL, Target::Software, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

// A 4:3 window: the design area is stretched to it, x and y each by their own factor.
class StretchTest : public RenderTest {
protected:
    // The factors differ: 800/1136 is about 0.704 across and 600/640 is 0.9375 down.
    void SetUp() override { SetUpWith(Target::OpenGL, 800, 600); }
};

TEST_F(StretchTest, DesignAreaFillsANon16By9WindowInBothAxes) {
    // Design (0, 0)-(568, 320): the lower-left quarter of the design area.
    LayerColor* quarter = LayerColor::create({255, 0, 0, 255}, 568, 320);
    show(quarter);
    // Window pixels, origin top-left: the quarter is x < 400, y >= 300.
    EXPECT_TRUE(near(backend->readPixel(398, 302), RED)) << backend->readPixel(398, 302);
    // The edge is bracketed two pixels either side: 568 * 800/1136 = 400 across, and 320 * 600/640
    // = 300 down.
    EXPECT_TRUE(near(backend->readPixel(402, 302), BLACK)) << backend->readPixel(402, 302);
    EXPECT_TRUE(near(backend->readPixel(398, 298), BLACK)) << backend->readPixel(398, 298);
    EXPECT_TRUE(near(backend->readPixel(0, 599), RED));
    // The design size must not follow the window, since scenes lay themselves out in it.
    EXPECT_EQ(Director::getInstance()->getWinSize().width, 1136.0f);
}

}  // namespace

namespace {

class EdgeTest : public RenderTest {};

// Smooth scaling of a picture with a transparent border must not darken its edge: a white
// disc on a white background stays white everywhere.
TEST_F(EdgeTest, ScaledPictureEdgesDoNotDarken) {
    // The transparent border holds black colour values. A filter that averaged colours without
    // regard to alpha would pull that black into the white edge.
    writePicture("dot.png", makeImage(16, 16, [](int x, int y) -> Color4B {
                     bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
                     return inside ? WHITE : Color4B{0, 0, 0, 0};
                 }));
    LayerColor* white = LayerColor::create({255, 255, 255, 255});
    Sprite* dot = Sprite::create("dot.png");
    dot->setPosition(300, 300);
    // Enlarging eight times and turning by 30 degrees puts many screen pixels between picture
    // pixels, where mixing shows.
    dot->setScale(8);
    dot->setRotation(30);
    white->addChild(dot);
    show(white);
    // Bounds the pixels that differ from white by more than the tolerance of 3; a width of zero
    // means there are none.
    Rect ink = inkBounds(WHITE, 3);
    EXPECT_EQ(ink.size.width, 0.0f) << "darkened pixels around (" << ink.getMidX() << ", " << ink.getMidY() << ")";
}

}  // namespace

namespace {

// Geometry no scene should make, drawn without harm: a picture scaled to millions of pixels
// covers the screen, one at a position that is not a number draws nothing.
class ExtremeGeometryTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override { SetUpWith(GetParam()); }
};

TEST_P(ExtremeGeometryTest, HugeQuadsCoverTheScreenAndBrokenOnesDrawNothing) {
    writePicture("red.png", solidImage(8, 8, RED));
    writePicture("green.png", solidImage(8, 8, GREEN));
    Scene* scene = Scene::create();
    Sprite* huge = Sprite::create("red.png");
    huge->setPosition(568, 320);
    // The quad is 8 * 1e9 units wide, so its corners lie far beyond the screen and the target has
    // to cut it down to the visible part.
    huge->setScale(1.0e9f);
    huge->setRotation(10.0f);
    scene->addChild(huge);
    Sprite* broken = Sprite::create("green.png");
    // Added after the red sprite, this one would lie on top if it were drawn at all.
    broken->setPosition(std::nanf(""), 300);
    broken->setScale(50.0f);
    scene->addChild(broken);
    Director::getInstance()->runWithScene(scene);
    drawFrame();
    // Two opposite corners and the centre, so a quad clipped short on one side is noticed.
    for (const Vec2& p : {Vec2(2, 2), Vec2(568, 320), Vec2(1133, 637)})
        EXPECT_TRUE(near(at(p.x, p.y), RED)) << at(p.x, p.y);
}

INSTANTIATE_TEST_SUITE_P(Targets, ExtremeGeometryTest, ::testing::Values(Target::OpenGL, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
