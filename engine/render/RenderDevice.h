#pragma once

#include "engine/base/Color.h"

namespace engine {

class Renderer;
struct Image;

// Draws recorded frames off screen, for render textures. The running backend registers itself
// as the current device; with none (tests on the null backend) a software device stands in.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Draws the frame (its view size stretched over width x height pixels) onto a surface
    // cleared to `clear`, and reads it back with straight alpha. False when drawing failed.
    virtual bool renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) = 0;

    // The registered device, else the always-available software one.
    [[nodiscard]] static RenderDevice* getCurrent();
    static void setCurrent(RenderDevice* device);
    // The software stand-in (defined by the backend layer).
    [[nodiscard]] static RenderDevice* getSoftware();
};

}  // namespace engine
