/*
 * Provides the pictures, the drawing backend and the frame reading that pixel tests build on. The
 * setup starts the engine harness, points the file search at a temporary folder, creates a
 * headless backend for the chosen target and hands it to the director; the teardown undoes this.
 * Test pictures are painted in memory, saved into that folder and then loaded by name. Once a
 * frame is drawn, its pixels can be searched for the area that was painted.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdlib>

namespace rendertest {

using namespace engine;

std::string targetName(Target t) {
    switch (t) {
        case Target::OpenGL: return "OpenGL";
        case Target::Software: return "Software";
        case Target::Cpu: return "Cpu";
    }
    return "?";
}

bool near(const Color4B& a, const Color4B& b, int tolerance) {
    // Alpha counts like the colours, so a transparent black does not match an opaque one.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

Image makeImage(int w, int h, const std::function<Color4B(int, int)>& paint) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            uint8_t* p = image.at(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

Image solidImage(int w, int h, const Color4B& c) {
    return makeImage(w, h, [c](int, int) { return c; });
}

Image quadrantImage(int w, int h) {
    return makeImage(w, h, [w, h](int x, int y) {
        // For odd sizes the halves round down and the extra column and row go right and down: a
        // width of 5 gives columns 0 and 1 to the left, 2 to 4 to the right.
        bool right = x >= w / 2, top = y < h / 2;
        if (top) return right ? GREEN : RED;
        return right ? WHITE : BLUE;
    });
}

void RenderTest::SetUpWith(Target target, int width, int height) {
    EngineTest::SetUp();
    folder = std::make_unique<TempFolder>();
    FileUtils::getInstance()->setSearchPaths({folder->path()});
    SdlBackendOptions options;
    options.target = SdlBackendOptions::Target::Headless;
    options.renderer = target == Target::Software ? SdlBackendOptions::Renderer::Software
                       : target == Target::Cpu    ? SdlBackendOptions::Renderer::Cpu
                                                  : SdlBackendOptions::Renderer::OpenGL;
    options.width = width;
    options.height = height;
    std::string error;
    backend = SdlBackend::create(options, &error);
    ASSERT_TRUE(backend) << error;
    // The backend can come up with a renderer other than the one asked for. Skipping keeps a test
    // named OpenGL from passing on a different drawing path.
    if (target == Target::OpenGL && backend->getRendererName() != "opengl") {
        GTEST_SKIP() << "no OpenGL without a display here (" << backend->getRendererName() << ")";
    }
    // The director gets a plain pointer; the fixture stays the owner and has to keep the backend
    // alive while the engine runs.
    Director::getInstance()->setBackend(backend.get());
}

void RenderTest::TearDown() {
    // The harness goes down first, while the backend it was drawing with still exists. The folder
    // goes last, after the file utilities that search it.
    EngineTest::TearDown();
    backend.reset();
    FileUtils::destroyInstance();
    folder.reset();
}

std::string RenderTest::writePicture(const std::string& name, const Image& image) {
    // A failed save is recorded as a test failure, but the name is returned all the same.
    EXPECT_TRUE(image.savePng(folder->file(name))) << name;
    return name;
}

Rect RenderTest::inkBounds(const Color4B& background, int tolerance) {
    const Image& frame = backend->getLastFrame();
    // The bounds start inside out, so the first differing pixel sets all four. If x1 is still -1
    // after the scan, there was none.
    int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.at(x, y);
            if (near({p[0], p[1], p[2], p[3]}, background, tolerance)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Example for the flip below: in a frame 640 high, rows 100 to 139 become y = 640 - 1 - 139 =
    // 500 with a height of 40.
    if (x1 < 0) return Rect::ZERO;
    // Pixel rows run down; design y runs up.
    return {static_cast<float>(x0), static_cast<float>(frame.height - 1 - y1), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

void RenderTest::show(Node* node) {
    Scene* scene = Scene::create();
    scene->addChild(node);
    Director::getInstance()->runWithScene(scene);
    drawFrame();
}

}  // namespace rendertest
