/*
 * Renders one frame into memory and hands it back as an image. Each call builds a surface, a
 * software renderer on it and a short-lived canvas, and frees them in reverse order, so nothing
 * but the device object itself lasts between calls.
 */
#include "engine/backend/SoftwareDevice.h"

#include "engine/backend/SdlCanvas.h"
#include "engine/render/Image.h"

#include <SDL2/SDL.h>

namespace engine {

RenderDevice* RenderDevice::getSoftware() {
    static SoftwareDevice device;
    return &device;
}

bool SoftwareDevice::renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out) {
    if (width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    bool ok = false;
    if (renderer) {
        {
            // The inner scope ends the canvas before its renderer is destroyed, because the canvas
            // keeps a raw pointer to it.
            SdlCanvas canvas(renderer, SdlCanvas::Path::Copies);
            ok = canvas.renderToImage(frame, width, height, clear, out);
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
