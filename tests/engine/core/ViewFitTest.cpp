// Where the design area lies in frames of every shape, and the window-to-design mapping that
// touches take, under both fits.
#include "engine/app/View.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ViewFit, ViewportForEveryShapeOfFrame) {
    const Size design{1136, 640};
    struct Case {
        Size frame;
        ResolutionPolicy policy = {};
        Rect viewport;
    };
    const Case cases[] = {
        {{1500, 700}, ResolutionPolicy::EXACT_FIT, {0, 0, 1500, 700}},
        {{1500, 700}, ResolutionPolicy::SHOW_ALL, {128, 0, 1243, 700}},  // bars left and right
        {{1136, 900}, ResolutionPolicy::SHOW_ALL, {0, 130, 1136, 640}},  // bars above and below
        {{1920, 1080}, ResolutionPolicy::SHOW_ALL, {1, 0, 1917, 1080}},  // 16:9 is not quite 1136:640
        {{3840, 2160}, ResolutionPolicy::SHOW_ALL, {3, 0, 3834, 2160}},
        {{1136, 640}, ResolutionPolicy::SHOW_ALL, {0, 0, 1136, 640}},
        {{1, 1}, ResolutionPolicy::SHOW_ALL, {0, 0, 1, 1}},  // never empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        const Rect v = View::viewportFor(design, c.frame, c.policy);
        EXPECT_EQ(v, c.viewport) << v.origin.x << "," << v.origin.y << " " << v.size.width << "x" << v.size.height;
    }
}

TEST(ViewFit, TouchesMapThroughTheViewport) {
    View view;
    view.setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    view.setFrameSize(1500, 700);
    // The picture's corners: top-left pixel of the viewport is the design's top-left.
    EXPECT_EQ(view.pixelToDesign(128, 0), Vec2(0, 640));
    EXPECT_EQ(view.pixelToDesign(128 + 1243, 700), Vec2(1136, 0));
    const Vec2 p = view.designToPixel({1050, 150});
    const Vec2 back = view.pixelToDesign(p.x, p.y);
    EXPECT_NEAR(back.x, 1050, 1e-3);
    EXPECT_NEAR(back.y, 150, 1e-3);
    EXPECT_NEAR(view.getScaleX(), view.getScaleY(), 1e-3);
    view.setResolutionPolicy(ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(view.pixelToDesign(750, 350), Vec2(568, 320));
    EXPECT_NE(view.getScaleX(), view.getScaleY());
}

}  // namespace
