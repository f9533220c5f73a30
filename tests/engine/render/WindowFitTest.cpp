// The picture in windows of other sizes and shapes: stretched over the window by default,
// letterboxed between bars under SHOW_ALL, with touches mapped as the picture is, on every
// target that draws pixels.
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

// Checks how the 1136 x 640 design picture lands in windows of other sizes. expectedPlacement
// works out the fit with its own arithmetic, and two helpers build on it: scaledSample resamples a
// design-size frame for comparison with what a second window shows, and windowPixel turns a design
// point into the window pixel to read or click. The target comes with each test case, so the
// parameterised fixtures leave SetUp empty; the test body calls SetUpWith, directly or through
// drawBoth, before it sets the resolution policy or builds a scene, and stops if the test was
// skipped.
constexpr Color4B BARS{14, 30, 58, 255};

// Where the design area lies in a window, worked out here on its own terms: the whole window
// when stretched, else the largest 1136:640 rectangle, centred, in whole pixels.
struct Placement {
    // Window pixels from the top-left corner, as doubles so that the scaling below never falls
    // into integer division.
    double x, y, w, h;
};
// The smaller scale is the one at which the whole design fits. For 1500 x 700 that is min(1.3204,
// 1.09375): the width 1242.5 rounds to 1243, the height is 700, and the 257 columns left over
// start the picture at floor(128.5) = 128, so the right bar gets the odd column. 1920 x 1080 gives
// 1917 x 1080 starting at column 1.
Placement expectedPlacement(int width, int height, bool letterbox) {
    if (!letterbox) return {0, 0, static_cast<double>(width), static_cast<double>(height)};
    const double scale = std::min(width / 1136.0, height / 640.0);
    const double w = std::round(1136.0 * scale), h = std::round(640.0 * scale);
    return {std::floor((width - w) / 2), std::floor((height - h) / 2), w, h};
}

// Window pixel (top-left origin) of a design point (bottom-left origin).
Vec2 windowPixel(const Placement& p, const Vec2& design) {
    // Design y grows upward and window y downward, hence 640 - y. In a 1500 x 700 window the point
    // (1050, 150) falls near (1276.9, 535.9) letterboxed and near (1386.4, 535.9) stretched.
    return {static_cast<float>(p.x + design.x * p.w / 1136.0),
            static_cast<float>(p.y + (640.0 - design.y) * p.h / 640.0)};
}

// The design-size frame scaled into the placement, bilinear with pixel centres on centres.
Color4B scaledSample(const Image& design, const Placement& p, int x, int y) {
    // Maps a window pixel's centre back to a texel position, split into the lower texel i0 and the
    // fraction f toward the next. At equal sizes s is the pixel's own index and f is 0. With 1136
    // texels over 1920 pixels, pixel 0 gives 0.5 * 0.5917 - 0.5 = -0.204, which the clamp brings
    // to 0, so the outermost pixels repeat the edge texel and do not read outside the image.
    auto axis = [](double at, double origin, double size, int texels, int& i0, double& f) {
        double s = std::clamp((at + 0.5 - origin) * texels / size - 0.5, 0.0, texels - 1.0);
        i0 = static_cast<int>(s);
        f = s - i0;
    };
    int x0, y0;
    double fx, fy;
    axis(x, p.x, p.w, design.width, x0, fx);
    axis(y, p.y, p.h, design.height, y0, fy);
    // On the last column or row there is no next texel, so the neighbour is the same texel again.
    const int x1 = std::min(x0 + 1, design.width - 1), y1 = std::min(y0 + 1, design.height - 1);
    uint8_t out[4];
    for (int c = 0; c < 4; ++c) {
        const double top = design.at(x0, y0)[c] * (1 - fx) + design.at(x1, y0)[c] * fx;
        const double bottom = design.at(x0, y1)[c] * (1 - fx) + design.at(x1, y1)[c] * fx;
        out[c] = static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
    }
    return {out[0], out[1], out[2], out[3]};
}

// A picture with detail everywhere and soft edges: a gradient sky, soft discs scaled up, turned
// and tinted, a translucent band.
Image gradientPicture(int w, int h) {
    // Integer steps that stay within a byte: at the 71 x 40 used below, red runs from 40 to 217
    // and blue from 200 down to 82.
    return makeImage(w, h, [w, h](int x, int y) {
        return Color4B{static_cast<uint8_t>(40 + 180 * x / w), static_cast<uint8_t>(60 + 150 * y / h),
                       static_cast<uint8_t>(200 - 120 * x / w), 255};
    });
}

Image softDisc(int size, const Color4B& c) {
    return makeImage(size, size, [size, c](int x, int y) {
        // Distance from the disc's centre as a fraction of its radius, measured at pixel centres.
        // Alpha is full up to two thirds of the radius and then falls evenly to 0 at the rim; the
        // clamp also keeps the corners, where r is above 1, at 0.
        const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
        const double a = std::clamp((1.0 - r) * 3.0, 0.0, 1.0);
        return Color4B{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a * 255))};
    });
}

class FittedWindow : public RenderTest {
protected:
    // Builds the scene, draws one frame at the design size on `target`, then shows the same
    // recorded frame in a width x height window of the same target.
    void drawBoth(Target target, int width, int height, bool letterbox) {
        SetUpWith(target);
        // A skip in SetUpWith only leaves that function, so it is checked here before the director
        // is used, and the calling test has to check again.
        if (IsSkipped()) return;
        Director* director = Director::getInstance();
        director->getOpenGLView()->setResolutionPolicy(letterbox ? ResolutionPolicy::SHOW_ALL
                                                                 : ResolutionPolicy::EXACT_FIT);
        Scene* scene = Scene::create();
        Sprite* sky = Sprite::create(writePicture("sky.png", gradientPicture(71, 40)));
        sky->setAnchorPoint({0, 0});
        // 71 x 40 at scale 16 covers the 1136 x 640 design area exactly, from its bottom-left
        // corner.
        sky->setScale(16.0f);
        scene->addChild(sky);
        const Color4B colours[] = {{250, 240, 40, 255}, {240, 60, 60, 255}, {255, 255, 255, 255}};
        for (int i = 0; i < 9; ++i) {
            Sprite* disc =
                Sprite::create(writePicture("disc" + std::to_string(i % 3) + ".png", softDisc(24, colours[i % 3])));
            disc->setPosition(90.0f + 120.0f * i, 120.0f + 45.0f * static_cast<float>(i % 4));
            disc->setScale(3.0f + 0.5f * static_cast<float>(i % 3));
            // Has to follow setScale, whose result it reads: the disc is squashed to 0.7 of its
            // width, so that its rotation shows.
            disc->setScaleY(disc->getScaleX() * 0.7f);
            disc->setRotation(20.0f * i);
            disc->setOpacity(static_cast<uint8_t>(160 + 10 * i));
            scene->addChild(disc);
        }
        LayerColor* band = LayerColor::create({0, 0, 0, 90}, 1136, 60);
        band->setPosition(0, 20);
        scene->addChild(band);
        director->runWithScene(scene);
        drawFrame();
        // Kept as a copy in the fixture, since the test samples it after the second window has
        // been drawn.
        design = backend->getLastFrame();

        SdlBackendOptions options;
        options.target = SdlBackendOptions::Target::Headless;
        // fitCases asks only for Cpu and OpenGL, so two choices are enough here.
        options.renderer =
            target == Target::Cpu ? SdlBackendOptions::Renderer::Cpu : SdlBackendOptions::Renderer::OpenGL;
        options.width = width;
        options.height = height;
        std::string error;
        window = SdlBackend::create(options, &error);
        ASSERT_TRUE(window) << error;
        // Set before present, which draws the bars; the test then looks for exactly this colour.
        window->setBarColor(BARS);
        // No frame runs between the two pictures, so a difference comes from the fit and not from
        // a scene that has moved on.
        window->present(*director->getRenderer());
    }
    void TearDown() override {
        // As a member, the window would otherwise outlive the base class's teardown.
        window.reset();
        RenderTest::TearDown();
    }

    Image design;
    std::unique_ptr<SdlBackend> window;
};

struct FitCase {
    Target target;
    int width, height;
    bool letterbox;
};
// Five cases for each of two targets, ten in all: two window sizes, each stretched and
// letterboxed, plus the one at scale 1.
std::vector<FitCase> fitCases() {
    std::vector<FitCase> cases;
    for (Target target : {Target::Cpu, Target::OpenGL}) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1500, 700}})
            for (bool letterbox : {false, true}) cases.push_back({target, w, h, letterbox});
        // Letterboxed at the design size itself: drawn in place between bars.
        cases.push_back({target, 1136, 900, true});
    }
    return cases;
}
std::string fitName(const FitCase& c) {
    return targetName(c.target) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) +
           (c.letterbox ? "_Letterbox" : "_Stretch");
}

class FittedFrame : public FittedWindow, public ::testing::WithParamInterface<FitCase> {
protected:
    // Keeps the base set-up from running before the body has chosen the target.
    void SetUp() override {}
};

TEST_P(FittedFrame, MatchesTheDesignFrameScaledAndBarsAreTheGamesColour) {
    const auto [target, width, height, letterbox] = GetParam();
    drawBoth(target, width, height, letterbox);
    if (IsSkipped()) return;
    const Image& shown = window->getLastFrame();
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    const Placement place = expectedPlacement(width, height, letterbox);
    const Rect& viewport = window->getLastViewport();
    EXPECT_EQ(viewport, Rect(static_cast<float>(place.x), static_cast<float>(place.y), static_cast<float>(place.w),
                             static_cast<float>(place.h)));

    // Mean difference of each 8 x 8 block inside the picture, per channel, as the renderer
    // comparison measures it; every pixel outside is the bar colour.
    double worst = 0.0, total = 0.0;
    int blocks = 0, badBars = 0;
    // Whole blocks only, so that no read goes past the frame's edge when a side is not a multiple
    // of 8.
    for (int by = 0; by + 8 <= height; by += 8) {
        for (int bx = 0; bx + 8 <= width; bx += 8) {
            double sum = 0.0;
            int inside = 0;
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    const uint8_t* p = shown.at(x, y);
                    // The far edges are exclusive: letterboxed in 1500 x 700, columns 128 to 1370
                    // are picture and 1371 is already bar.
                    if (x < place.x || x >= place.x + place.w || y < place.y || y >= place.y + place.h) {
                        if (!near({p[0], p[1], p[2], p[3]}, BARS, 0)) ++badBars;
                        continue;
                    }
                    const Color4B want = scaledSample(design, place, x, y);
                    sum += std::abs(p[0] - want.r) + std::abs(p[1] - want.g) + std::abs(p[2] - want.b);
                    ++inside;
                }
            }
            // A block wholly in a bar has no mean, and dividing by its count would divide by zero.
            if (inside == 0) continue;
            // Averages only the picture's share of a block on the edge. The block at column 1368
            // in the 1500 x 700 letterbox has 3 columns inside, so 24 pixels and 72 colour values.
            const double mean = sum / (inside * 3);
            worst = std::max(worst, mean);
            total += mean;
            ++blocks;
        }
    }
    EXPECT_EQ(badBars, 0);
    // Two limits on the 0 to 255 scale: the worst block catches a local mistake that the average
    // would hide, and the average catches a slight shift over the whole picture.
    EXPECT_LT(worst, 8.0);
    EXPECT_LT(total / blocks, 1.0);
    std::printf("%s %dx%d %s: worst 8x8 block %.2f, mean %.3f\n", targetName(target).c_str(), width, height,
                letterbox ? "letterbox" : "stretch", worst, total / blocks);
}

INSTANTIATE_TEST_SUITE_P(Windows, FittedFrame, ::testing::ValuesIn(fitCases()),
                         [](const auto& info) { return fitName(info.param); });

// A button in a 1500 x 700 window: drawn where the fit puts it, and pressed by a click there
// (not by one where the other fit would have put it); a press on a bar reaches nothing.
struct ClickCase {
    // RoundButton takes its cases from this type too.
    Target target;
    bool letterbox;
};
class FittedClick : public RenderTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    void SetUp() override {}
};

TEST_P(FittedClick, AClickAtTheButtonsScaledPlacePressesIt) {
    const ClickCase c = GetParam();
    SetUpWith(c.target, 1500, 700);
    if (IsSkipped()) return;
    View* view = Director::getInstance()->getOpenGLView();
    view->setResolutionPolicy(c.letterbox ? ResolutionPolicy::SHOW_ALL : ResolutionPolicy::EXACT_FIT);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({0, 0, 0, 255}));
    int clicks = 0;
    Sprite* picture = Sprite::create(writePicture("button.png", solidImage(80, 60, RED)));
    MenuItemSprite* button = MenuItemSprite::create(picture, nullptr, [&](Ref*) { ++clicks; });
    const Vec2 centre(1050, 150);
    button->setPosition(centre);
    Menu* menu = Menu::create(button);
    // With the menu at the origin, the button's position is also its design position, which
    // windowPixel relies on.
    menu->setPosition(0, 0);
    scene->addChild(menu);
    Director::getInstance()->runWithScene(scene);
    drawFrame();

    const Vec2 here = windowPixel(expectedPlacement(1500, 700, c.letterbox), centre);
    // The two fits put the button about 110 pixels apart, while half its width of 80 is at most 53
    // pixels, so a click at one place misses the other.
    const Vec2 elsewhere = windowPixel(expectedPlacement(1500, 700, !c.letterbox), centre);
    EXPECT_TRUE(near(backend->readPixel(static_cast<int>(here.x), static_cast<int>(here.y)), RED));
    auto click = [view](const Vec2& p) {
        view->handleTouchesBegin(0, p.x, p.y);
        view->handleTouchesEnd(0, p.x, p.y);
    };
    // The wrong place goes first, while the count is still 0, so a press there cannot be mistaken
    // for the right one.
    click(elsewhere);
    EXPECT_EQ(clicks, 0);
    click(here);
    EXPECT_EQ(clicks, 1);
    if (c.letterbox) {
        // The left bar covers columns 0 to 127, so x = 5 lies in it at half height. Touch 0 has
        // ended by now, so the active count can only come from this press.
        view->handleTouchesBegin(1, 5.0f, 350.0f);
        EXPECT_EQ(view->getActiveTouchCount(), 0u) << "a press on the bar became a touch";
    }
}

INSTANTIATE_TEST_SUITE_P(Fits, FittedClick,
                         ::testing::Values(ClickCase{Target::Cpu, false}, ClickCase{Target::Cpu, true},
                                           ClickCase{Target::OpenGL, false}, ClickCase{Target::OpenGL, true}),
                         [](const auto& info) {
                             return targetName(info.param.target) + (info.param.letterbox ? "_Letterbox" : "_Stretch");
                         });

// A round button in a wide window: round under letterbox, an oval (as wide as the window's
// stretch makes it) when stretched.
class RoundButton : public RenderTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    void SetUp() override {}
};

TEST_P(RoundButton, StaysRoundUnderLetterbox) {
    const ClickCase c = GetParam();
    SetUpWith(c.target, 1500, 700);
    if (IsSkipped()) return;
    Director::getInstance()->getOpenGLView()->setResolutionPolicy(c.letterbox ? ResolutionPolicy::SHOW_ALL
                                                                              : ResolutionPolicy::EXACT_FIT);
    Sprite* disc = Sprite::create(
        writePicture("disc.png", makeImage(64, 64, [](int x, int y) {
                         // A hard edge at radius 31 in a 64-pixel picture, with the centre between
                         // pixels 31 and 32, so width and height are equal.
                         return std::hypot(x + 0.5 - 32, y + 0.5 - 32) <= 31 ? WHITE : Color4B{0, 0, 0, 0};
                     })));
    disc->setPosition(568, 320);
    disc->setScale(3.0f);
    show(disc);
    const Rect ink = inkBounds(BLACK, 60);
    // At scale 3 the disc is about 200 pixels high in this window. The check stops a missing disc
    // before its height is divided by.
    ASSERT_GT(ink.size.height, 100.0f);
    const double ratio = ink.size.width / ink.size.height;
    // Stretching multiplies width by 1.3204 and height by 1.09375, so the circle becomes 1.207
    // times as wide as it is high.
    const double expected = c.letterbox ? 1.0 : (1500.0 / 1136.0) / (700.0 / 640.0);
    // One pixel on a side of about 200 moves the ratio by 0.005, so the tolerance allows for a few
    // pixels of edge rounding.
    EXPECT_NEAR(ratio, expected, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Fits, RoundButton,
                         ::testing::Values(ClickCase{Target::Cpu, false}, ClickCase{Target::Cpu, true},
                                           ClickCase{Target::OpenGL, true}, ClickCase{Target::Software, true}),
                         [](const auto& info) {
                             return targetName(info.param.target) + (info.param.letterbox ? "_Letterbox" : "_Stretch");
                         });

}  // namespace
