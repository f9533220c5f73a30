#pragma once

#include "engine/backend/SdlBackend.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/Image.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace engine {
class Node;
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace rendertest {

// Which drawing path a pixel test runs on.
enum class Target { OpenGL, Software, Cpu };
std::string targetName(Target t);

// Pixels within `tolerance` per channel (filtering and rounding differ slightly between the
// OpenGL and the software renderer).
bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 6);

// A picture made in the test: every pixel from `paint(x, y)` (y from the top of the picture).
engine::Image makeImage(int w, int h, const std::function<engine::Color4B(int x, int y)>& paint);
engine::Image solidImage(int w, int h, const engine::Color4B& c);
// Four quadrants of a w x h picture: top-left red, top-right green, bottom-left blue,
// bottom-right white, so position, y direction, flips and rotation show in colour.
engine::Image quadrantImage(int w, int h);

constexpr engine::Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255},
    BLACK{0, 0, 0, 255};

// The engine harness plus a headless SDL backend drawing for real, and a temporary resource
// folder on the file search path.
class RenderTest : public testsupport::EngineTest {
protected:
    void SetUpWith(Target target, int width = 1136, int height = 640);
    void SetUp() override { SetUpWith(Target::OpenGL); }
    void TearDown() override;

    // Saves a picture as a PNG file in the resource folder; returns its name there.
    std::string writePicture(const std::string& name, const engine::Image& image);
    // Runs a scene holding `node` and draws one frame.
    void show(engine::Node* node);
    void drawFrame() { stepFrames(1); }
    engine::Color4B at(float designX, float designY) { return backend->readDesignPixel({designX, designY}); }

    // Bounding box, in design units, of the last frame's pixels that differ from `background`
    // (the window is the design size); an empty rectangle when there are none.
    engine::Rect inkBounds(const engine::Color4B& background = BLACK, int tolerance = 24);

    std::unique_ptr<engine::SdlBackend> backend;
    std::unique_ptr<TempFolder> folder;
};

}  // namespace rendertest
