#pragma once

#include "engine/render/RenderDevice.h"

namespace engine {

// Draws off-screen frames with SDL's software renderer on a memory surface: needs no video
// system, so render textures work on every machine and under the null backend.
class SoftwareDevice : public RenderDevice {
public:
    bool renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) override;
};

}  // namespace engine
