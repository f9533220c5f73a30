#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

#include <cstdlib>

using namespace engine;
using namespace rendertest;

namespace {

// A frame heavy enough that a loop which never waits would run ahead of the rasterizer: full
// screen pictures drawn many times over, additive.
Scene* heavyScene() {
    Scene* scene = Scene::create();
    Texture2D* texture = TextureCache::getInstance()->addImage(quadrantImage(256, 256), "heavy");
    for (int i = 0; i < 40; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(568, 320);
        sprite->setScale(4.5f, 2.6f);
        sprite->setRotation(static_cast<float>(i));
        sprite->setBlendFunc(BlendFunc::ADDITIVE);
        scene->addChild(sprite);
    }
    return scene;
}

using FramePacing = RenderTest;

TEST_F(FramePacing, OpenGlTargetNeverHasMoreFramesInFlightThanItsLimit) {
    ASSERT_GE(backend->getFramesInFlightLimit(), 1);
    Director::getInstance()->runWithScene(heavyScene());
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        drawFrame();
        most = std::max(most, backend->getFramesInFlight());
        ASSERT_LE(backend->getFramesInFlight(), backend->getFramesInFlightLimit()) << "frame " << i;
    }
    EXPECT_GE(most, 1) << "frames are not being tracked";
    // Waiting never changes what was drawn.
    EXPECT_FALSE(near(at(568, 320), BLACK)) << at(568, 320);
}

// SDL's software renderer chosen from outside (SDL_RENDER_DRIVER) for a headless run draws on a
// plain surface, not on the offscreen window, and still draws.
TEST(HeadlessSoftwareFallback, ARendererForcedToSoftwareDrawsOnItsOwnSurface) {
    testsupport::EngineHarness::setUp();
    const char* before = std::getenv("SDL_RENDER_DRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    SdlBackendOptions options;
    options.target = SdlBackendOptions::Target::Headless;
    options.renderer = SdlBackendOptions::Renderer::OpenGL;
    options.width = 320;
    options.height = 180;
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::create(options, &error);
    if (before)
        setenv("SDL_RENDER_DRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->getRendererName(), "software");
    EXPECT_EQ(backend->getFramesInFlightLimit(), 0);
    Director::getInstance()->setBackend(backend.get());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({10, 200, 30, 255}));
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->drawScene();
    EXPECT_TRUE(near(backend->readPixel(160, 90), {10, 200, 30, 255})) << backend->readPixel(160, 90);
    EXPECT_EQ(backend->getFramePixelSize(), Size(320, 180));
    testsupport::EngineHarness::tearDown();
    backend.reset();
}

}  // namespace
