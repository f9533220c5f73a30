#pragma once

#include "engine/base/Size.h"

namespace engine {

class Renderer;

// What the director needs from a platform target: input in, finished frames out. The window
// backend, the headless backend and the null backend of the tests all implement it. Backends
// hand input to the View (touches in window pixels, keys) and to the Application (focus and
// minimise as background/foreground).
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds pending input to the engine; false once the user has closed the window.
    virtual bool pumpEvents() = 0;
    // Draws the finished frame (the renderer's quads and batches) and shows it.
    virtual void present(const Renderer& renderer) = 0;
    // The drawable size in pixels (the window's, or the offscreen surface's).
    [[nodiscard]] virtual Size getFramePixelSize() const = 0;
};

}  // namespace engine
