#pragma once

#include "engine/app/Backend.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// A backend that shows nothing: for tests and headless runs without drawing. It counts the
// frames presented and remembers the last frame's quad count.
class NullBackend : public Backend {
public:
    explicit NullBackend(Size pixels = Size{1136.0f, 640.0f}) : framePixels(pixels) {}

    bool pumpEvents() override { return !quitRequested; }
    void present(const Renderer& renderer) override;
    [[nodiscard]] Size getFramePixelSize() const override { return framePixels; }

    void setFramePixelSize(const Size& s) { framePixels = s; }
    // The next pumpEvents reports the window closed.
    void requestQuit() { quitRequested = true; }
    [[nodiscard]] uint64_t getPresentCount() const { return presents; }
    [[nodiscard]] size_t getLastQuadCount() const { return lastQuads; }

private:
    Size framePixels;
    bool quitRequested = false;
    uint64_t presents = 0;
    size_t lastQuads = 0;
};

}  // namespace engine
