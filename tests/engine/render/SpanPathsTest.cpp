// The CPU target's two ways of drawing bilinear spans (AVX2, four pixels a step; SSE2, two)
// give the same pixels, on sprites that take every kind of span: turned, tinted, translucent,
// additive, of odd widths, over a picture with transparent holes.
#include "engine/app/Director.h"
#include "engine/render/CpuCompositor.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <cmath>

using namespace engine;
using namespace rendertest;

namespace {

class SpanPaths : public RenderTest {
protected:
    void SetUp() override { SetUpWith(Target::Cpu, 1136, 640); }
    void TearDown() override {
        CpuCompositor::setWideSpans(true);
        RenderTest::TearDown();
    }
};

TEST_F(SpanPaths, FourPixelAndTwoPixelSpansDrawTheSame) {
    CpuCompositor::setWideSpans(true);
    if (!CpuCompositor::hasWideSpans()) GTEST_SKIP() << "this processor has no AVX2: one path only";
    writePicture("holes.png", makeImage(37, 23, [](int x, int y) {
        const bool hole = (x / 4 + y / 3) % 3 == 0;
        return hole ? Color4B{0, 0, 0, 0}
                    : Color4B{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), static_cast<uint8_t>(200 - x * 3),
                              static_cast<uint8_t>(120 + y * 5)};
    }));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({30, 90, 160, 255}));
    for (int i = 0; i < 24; ++i) {
        Sprite* sprite = Sprite::create("holes.png");
        sprite->setPosition(60.0f + 45.0f * i, 100.0f + 17.0f * static_cast<float>(i % 7) * 4.0f);
        sprite->setRotation(13.7f * i);
        sprite->setScale(1.3f + 0.37f * static_cast<float>(i % 5));
        if (i % 3 == 1) sprite->setColor({255, 180, 90});
        if (i % 4 == 2) sprite->setOpacity(150);
        if (i % 5 == 3) sprite->setBlendFunc(BlendFunc::ADDITIVE);
        scene->addChild(sprite);
    }
    Director::getInstance()->runWithScene(scene);
    drawFrame();
    const Image wide = backend->getLastFrame();
    CpuCompositor::setWideSpans(false);
    backend->present(*Director::getInstance()->getRenderer());
    const Image& narrow = backend->getLastFrame();
    ASSERT_EQ(wide.pixels.size(), narrow.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < wide.pixels.size(); ++i) differing += wide.pixels[i] != narrow.pixels[i];
    EXPECT_EQ(differing, 0u);
    // The sprites drew: the frame is not the background alone.
    EXPECT_GT(inkBounds({30, 90, 160, 255}, 4).size.width, 500.0f);
}

}  // namespace
