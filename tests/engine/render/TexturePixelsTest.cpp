#include "engine/app/Director.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/render/CpuCompositor.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ResourceCheck.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <cstdio>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

Color4B pixel(const Image& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A picture held once: pictures from files give their pixels up to the device that draws them
// and decode the file again for the next one; pictures made in memory keep theirs.
class TexturePixelsTest : public RenderTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override {
        SetUpWith(GetParam());
        if (IsSkipped()) return;
        writePicture("quad.png", quadrantImage(40, 20));
    }

    // The quadrant picture with its bottom-left corner at (20, 10) of a 100 x 40 picture.
    static Sprite* quadAt(const std::string& file) {
        Sprite* sprite = Sprite::create(file);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(20, 10);
        return sprite;
    }

    // The node drawn by another device into a 100 x 40 picture.
    static Image drawnBy(RenderDevice& device, Node* node) {
        Renderer frame;
        frame.beginFrame();
        frame.setViewSize({100, 40});
        node->visit(frame, AffineTransform::IDENTITY);
        frame.endFrame();
        Image out;
        EXPECT_TRUE(device.renderToImage(frame, 100, 40, {0, 0, 0, 255}, out));
        return out;
    }

    // The four quadrants where quadAt puts them (rows from the top: design y 10..30 is rows 10..29).
    static void expectQuadrants(const Image& image, const std::string& who) {
        ASSERT_EQ(image.width, 100) << who;
        EXPECT_TRUE(near(pixel(image, 25, 15), RED)) << who << pixel(image, 25, 15);
        EXPECT_TRUE(near(pixel(image, 55, 15), GREEN)) << who << pixel(image, 55, 15);
        EXPECT_TRUE(near(pixel(image, 25, 25), BLUE)) << who << pixel(image, 25, 25);
        EXPECT_TRUE(near(pixel(image, 55, 25), WHITE)) << who << pixel(image, 55, 25);
        EXPECT_TRUE(near(pixel(image, 5, 5), BLACK)) << who << pixel(image, 5, 5);
    }

    void expectQuadrantsOnScreen() {
        // quadAt's picture on the screen: design (20..60, 10..30).
        EXPECT_TRUE(near(at(25, 25), RED)) << at(25, 25);
        EXPECT_TRUE(near(at(55, 25), GREEN)) << at(55, 25);
        EXPECT_TRUE(near(at(25, 15), BLUE)) << at(25, 15);
        EXPECT_TRUE(near(at(55, 15), WHITE)) << at(55, 15);
    }
};

// Another CPU compositor (its own copies, other byte order) and the software renderer, each a
// second device beside the running target.
struct SecondDevice : RenderDevice {
    explicit SecondDevice(CpuCompositor::ByteOrder order) { compositor.setByteOrder(order); }
    bool renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) override {
        return compositor.renderToImage(frame, width, height, clear, out);
    }
    CpuCompositor compositor{1};
};

TEST_P(TexturePixelsTest, APictureFromAFileIsHeldOnceAndDrawsTheSameOnEveryDevice) {
    Sprite* sprite = quadAt("quad.png");
    ASSERT_TRUE(sprite);
    Texture2D* texture = sprite->getTexture();
    ASSERT_TRUE(texture->isLoadedFromFile());
    EXPECT_TRUE(texture->hasPixels()) << "nothing has drawn it yet";
    show(sprite);
    expectQuadrantsOnScreen();
    EXPECT_FALSE(texture->hasPixels()) << "the target's copy is the only one";
    EXPECT_EQ(texture->getPixelsWide(), 40);
    EXPECT_EQ(texture->getPixelsHigh(), 20);

    // Asked for again, the pixels are the file's, as first loaded.
    Image expected;
    ASSERT_TRUE(expected.loadFile(folder->file("quad.png")));
    expected.bleedEdges();
    EXPECT_EQ(texture->getImage().pixels, expected.pixels);

    SecondDevice cpu(CpuCompositor::ByteOrder::BGRA);
    texture->releasePixels();
    expectQuadrants(drawnBy(cpu, sprite), "another compositor");
    expectQuadrants(drawnBy(*RenderDevice::getSoftware(), sprite), "software renderer");
    expectQuadrants(drawnBy(*RenderDevice::getCurrent(), sprite), "running target");
    drawFrame();
    expectQuadrantsOnScreen();
}

TEST_P(TexturePixelsTest, PicturesMadeInMemoryAndRenderTexturesKeepTheirPixels) {
    Texture2D* made = TextureCache::getInstance()->addImage(quadrantImage(40, 20), "made-in-memory");
    Sprite* sprite = Sprite::createWithTexture(made);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(20, 10);
    RenderTexture* rt = RenderTexture::create(100, 40);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 1);
    rt->drawNode(quadAt("quad.png"));
    ASSERT_TRUE(rt->end());
    rt->setAnchorPoint({0, 0});
    rt->setPosition(200, 200);
    Node* both = Node::create();
    both->addChild(sprite);
    both->addChild(rt);
    show(both);
    drawFrame();
    expectQuadrantsOnScreen();
    EXPECT_TRUE(made->hasPixels());
    EXPECT_FALSE(made->isLoadedFromFile());
    ASSERT_TRUE(rt->getTexture()->hasPixels());
    // The render texture, drawn on screen meanwhile, still reads back and saves what it drew.
    expectQuadrants(rt->getTexture()->getImage(), "render texture");
    ASSERT_TRUE(rt->saveToFile(folder->file("shot.png")));
    Image saved;
    ASSERT_TRUE(saved.loadFile(folder->file("shot.png")));
    expectQuadrants(saved, "saved render texture");
    // Replaced pixels are the texture's own from then on, even for a picture from a file.
    Texture2D* fromFile = TextureCache::getInstance()->addImage("quad.png");
    ASSERT_TRUE(fromFile);
    fromFile->setImage(solidImage(40, 20, GREEN));
    EXPECT_FALSE(fromFile->isLoadedFromFile());
    fromFile->releasePixels();
    EXPECT_TRUE(fromFile->hasPixels());
}

TEST_P(TexturePixelsTest, APurgedPictureLoadsAgainWhenASceneWantsIt) {
    TextureCache* cache = TextureCache::getInstance();
    show(quadAt("quad.png"));
    expectQuadrantsOnScreen();
    // The scene goes, and with it the last holder of the picture: the cache lets it go.
    Director::getInstance()->replaceScene(Scene::create());
    drawFrame();
    drawFrame();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("quad.png"), nullptr);
    drawFrame();
    // A new file under the same name shows that the next scene really loads it again.
    writePicture("quad.png", makeImage(40, 20, [](int x, int) { return x < 20 ? GREEN : BLUE; }));
    show(quadAt("quad.png"));
    EXPECT_TRUE(near(at(25, 25), GREEN)) << at(25, 25);
    EXPECT_TRUE(near(at(55, 15), BLUE)) << at(55, 15);
    Texture2D* again = cache->getTextureForKey("quad.png");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->hasPixels());
}

TEST_P(TexturePixelsTest, AFileThatWentOrChangedIsReportedAndNothingIsDrawnFromIt) {
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> spoil;  // true when done
        const char* reported;
    };
    const std::vector<Case> cases = {
        {"removed", [](const std::string& path) { return std::remove(path.c_str()) == 0; }, "again"},
        {"another size", [](const std::string& path) { return solidImage(8, 8, GREEN).savePng(path); }, "changed size"},
        {"not a picture",
         [](const std::string& path) { return static_cast<bool>(std::ofstream(path, std::ios::binary) << "junk"); },
         "again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePicture("gone.png", quadrantImage(40, 20));
        TextureCache::getInstance()->removeTextureForKey("gone.png");
        Sprite* sprite = quadAt("gone.png");
        ASSERT_TRUE(sprite);
        show(sprite);
        expectQuadrantsOnScreen();
        ASSERT_FALSE(sprite->getTexture()->hasPixels());
        ASSERT_TRUE(c.spoil(folder->file("gone.png")));

        std::vector<std::string> failures;
        ResourceCheck::setFailureHook([&](const std::string& m) { failures.push_back(m); });
        setLogSink([](const std::string&) {});
        SecondDevice other(CpuCompositor::ByteOrder::RGBA);
        const Image drawn = drawnBy(other, sprite);
        EXPECT_TRUE(sprite->getTexture()->getImage().empty());
        drawnBy(other, sprite);  // reported once, not tried again
        setLogSink({});
        ResourceCheck::setFailureHook([](const std::string& m) { ADD_FAILURE() << m; });
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find("gone.png"), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find(c.reported), std::string::npos) << failures[0];
        EXPECT_TRUE(near(pixel(drawn, 25, 15), BLACK)) << pixel(drawn, 25, 15);
        // The running target keeps the copy it made.
        drawFrame();
        expectQuadrantsOnScreen();
        ResourceCheck::forgetReported();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, TexturePixelsTest, ::testing::Values(Target::OpenGL, Target::Software, Target::Cpu),
                         [](const auto& info) { return targetName(info.param); });

}  // namespace
