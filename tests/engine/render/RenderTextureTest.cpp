/*
 * Renders nodes into an off-screen texture and checks the result three ways: as a saved PNG read
 * back, as a file written by a worker, and as a sprite on screen. Drawing goes between begin and
 * end, and a save before the first such pass must fail. The expected pixels come from one small
 * scene of known layout. A last test does the same kind of drawing with no backend installed.
 */
#include "engine/app/Director.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class RenderTextureTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override {
        SetUpWith(GetParam());
        if (IsSkipped()) return;
        // Saved files and test pictures share one folder, so what is saved under a bare name can
        // be read back through folder->file.
        FileUtils::getInstance()->setWritablePath(folder->path());
        writePicture("quad.png", quadrantImage(40, 20));
        writePicture("half.png", solidImage(20, 20, {0, 0, 255, 128}));
    }

    // A scene with the quadrant picture at (20, 10) and a half-transparent blue square.
    Scene* scene() {
        // The quadrant picture covers x 20 to 60 and the blue square x 70 to 90, both at y 10 to
        // 30; the rest stays transparent. The scene is not run by the Director, just handed to
        // drawNode.
        Scene* s = Scene::create();
        Sprite* quad = Sprite::create("quad.png");
        quad->setAnchorPoint({0, 0});
        quad->setPosition(20, 10);
        s->addChild(quad);
        Sprite* half = Sprite::create("half.png");
        half->setAnchorPoint({0, 0});
        half->setPosition(70, 10);
        s->addChild(half);
        return s;
    }
};

// Reads a stored pixel with y counted from the top row, unlike the design coordinates used for
// at().
Color4B pixel(const Image& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST_P(RenderTextureTest, SavedPngReadsBackWithTheSamePixels) {
    RenderTexture* rt = RenderTexture::create(100, 40);
    ASSERT_TRUE(rt);
    EXPECT_FALSE(rt->saveToFile("early.png")) << "nothing rendered yet";
    rt->begin();
    rt->drawNode(scene());
    ASSERT_TRUE(rt->end());
    ASSERT_TRUE(rt->saveToFile("PrtScreen.png"));

    Image saved;
    ASSERT_TRUE(saved.loadFile(folder->file("PrtScreen.png")));
    const Image& drawn = rt->getTexture()->getImage();
    ASSERT_EQ(saved.width, 100);
    ASSERT_EQ(saved.height, 40);
    // Compared byte for byte, since PNG is lossless; the colour checks below then tell whether the
    // drawing itself was right.
    EXPECT_EQ(saved.pixels, drawn.pixels);
    // Rows run from the top: design y 10..30 is rows 10..29; the red quadrant is the top left.
    EXPECT_TRUE(near(pixel(saved, 25, 15), RED)) << pixel(saved, 25, 15);
    EXPECT_TRUE(near(pixel(saved, 25, 25), BLUE)) << pixel(saved, 25, 25);
    EXPECT_TRUE(near(pixel(saved, 55, 15), GREEN)) << pixel(saved, 55, 15);
    EXPECT_EQ(pixel(saved, 5, 5).a, 0) << "alpha is kept";
    // Half-transparent blue over nothing keeps full blue at alpha 128; the colour is not darkened
    // by its alpha.
    EXPECT_TRUE(near(pixel(saved, 80, 20), {0, 0, 255, 128})) << pixel(saved, 80, 20);

    // The last argument turns transparency off: the same empty corner that had alpha 0 is now
    // stored with 255.
    ASSERT_TRUE(rt->saveToFile("opaque.png", RenderTexture::Format::PNG, false));
    Image opaque;
    ASSERT_TRUE(opaque.loadFile(folder->file("opaque.png")));
    EXPECT_EQ(pixel(opaque, 5, 5).a, 255);
    EXPECT_FALSE(rt->saveToFile("no/such/folder/x.png"));
}

TEST_P(RenderTextureTest, SavingOnAWorkerWritesTheSamePictureAndReportsAFailedWrite) {
    RenderTexture* rt = RenderTexture::create(100, 40);
    ASSERT_TRUE(rt);
    // With nothing rendered, the future still delivers a result, so get() returns with an error
    // and does not wait for ever.
    RenderTexture::SaveResult early = rt->saveToFileAsync("early.png").get();
    EXPECT_FALSE(early.ok);
    EXPECT_FALSE(early.error.empty());
    rt->begin();
    rt->drawNode(scene());
    ASSERT_TRUE(rt->end());
    std::future<RenderTexture::SaveResult> pending = rt->saveToFileAsync("PrtScreen.png");
    // The picture was copied: drawing again meanwhile does not reach the file.
    const std::vector<uint8_t> drawn = rt->getTexture()->getImage().pixels;
    // Clearing at once, while the save may still be running, would show up in the file if the
    // worker read the live picture.
    rt->clear(1, 1, 1, 1);
    RenderTexture::SaveResult result = pending.get();
    EXPECT_TRUE(result.ok) << result.error;
    Image saved;
    ASSERT_TRUE(saved.loadFile(folder->file("PrtScreen.png")));
    EXPECT_EQ(saved.pixels, drawn);

    // Returning true for the Open step makes that step fail, which imitates a write that cannot
    // begin.
    AtomicFile::setFaultHook([](AtomicFile::Step step) { return step == AtomicFile::Step::Open; });
    RenderTexture::SaveResult failed = rt->saveToFileAsync("PrtScreen.png").get();
    // The hook is shared by all writers, so it is removed before the checks. get() has already
    // waited for the worker, so the failing save is over by then.
    AtomicFile::setFaultHook(nullptr);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("failed"), std::string::npos) << failed.error;
    Image kept;
    ASSERT_TRUE(kept.loadFile(folder->file("PrtScreen.png")));
    EXPECT_EQ(kept.pixels, drawn) << "the earlier file stays";
}

TEST_P(RenderTextureTest, ShowsItsPictureAsASprite) {
    RenderTexture* rt = RenderTexture::create(100, 40);
    // 0.2 x 255 = 51, the grey expected below wherever the scene leaves the texture empty.
    rt->beginWithClear(0.2f, 0.2f, 0.2f, 1);
    rt->drawNode(scene());
    rt->end();
    rt->setPosition(300, 300);
    rt->setScale(2);
    show(rt);
    // Content (100 x 40) centred at (300, 300), doubled: the quadrant at picture (20..60, 10..30)
    // lands at (240..320, 280..320).
    EXPECT_TRUE(near(at(250, 310), RED)) << at(250, 310);
    EXPECT_TRUE(near(at(250, 290), BLUE)) << at(250, 290);
    EXPECT_TRUE(near(at(310, 310), GREEN)) << at(310, 310);
    // The doubled picture spans x 200 to 400, so 205 shows its cleared margin and 150 lies outside
    // it, on the black screen.
    EXPECT_TRUE(near(at(205, 300), {51, 51, 51, 255})) << at(205, 300);
    EXPECT_TRUE(near(at(150, 300), BLACK));
}

INSTANTIATE_TEST_SUITE_P(Targets, RenderTextureTest, ::testing::Values(Target::OpenGL, Target::Software, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace

namespace {

// With no drawing backend (the null backend of game tests) the software renderer stands in.
class RenderTextureWithoutBackendTest : public testsupport::EngineTest {};

// The layer covers x 10 to 60 and y 10 to 30. In a picture 32 high that is rows 2 to 21 from the
// top, so (20, 15) is inside it and (5, 5) is left of it and stays transparent.
TEST_F(RenderTextureWithoutBackendTest, DrawsWithTheSoftwareRenderer) {
    // States the precondition: unless the software device is the current one, the rest would not
    // test the fallback.
    ASSERT_EQ(RenderDevice::getCurrent(), RenderDevice::getSoftware());
    LayerColor* layer = LayerColor::create({10, 200, 30, 255}, 50, 20);
    layer->setPosition(10, 10);
    RenderTexture* rt = RenderTexture::create(64, 32);
    rt->begin();
    rt->drawNode(layer);
    ASSERT_TRUE(rt->end());
    const Image& image = rt->getTexture()->getImage();
    EXPECT_TRUE(near(pixel(image, 20, 15), {10, 200, 30, 255})) << pixel(image, 20, 15);
    EXPECT_EQ(pixel(image, 5, 5).a, 0);
}

}  // namespace
