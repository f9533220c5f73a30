#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/TextureCopy.h"
#include "engine/render/TextureDevice.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class FrameScaler;
class Renderer;
class Texture2D;
class WorkerPool;
struct Image;
struct Quad;

// Draws a renderer's finished frame on the CPU into a 32-bit pixel buffer, on every core: the
// screen is cut into bands of rows that threads take in turn, each drawing all of the frame's
// quads that reach its band, in order. It draws what the OpenGL target draws: each quad as
// the two triangles bl-br-tl and tl-br-tr with pixel-centre coverage, texture coordinates and
// colours interpolated across them, linear or nearest sampling clamped at the edges, the tint
// multiplied in, normal (source-over) or additive blending, clip rectangles. Textures are kept
// premultiplied by alpha; the buffer ends up premultiplied too, as a GL framebuffer does.
// Quads are trimmed to the part of their picture that is not transparent, pixels whose texels
// are all transparent are skipped, and opaque pictures are copied without blending.
class CpuCompositor : public TextureDevice {
public:
    // The order of the four bytes of a pixel in memory.
    enum class ByteOrder { RGBA, BGRA };

    // `threads` counts the calling thread; 0 means one per available core.
    explicit CpuCompositor(int threads = 0);
    ~CpuCompositor() override;
    CpuCompositor(const CpuCompositor&) = delete;
    CpuCompositor& operator=(const CpuCompositor&) = delete;

    // Switching the order drops the texture copies made for the old one.
    void setByteOrder(ByteOrder order);
    [[nodiscard]] ByteOrder getByteOrder() const { return byteOrder; }
    [[nodiscard]] int getThreadCount() const;

    // Clears width x height pixels (rows `pitch` bytes apart) to `clear` and draws the frame,
    // its view size stretched over them, y up.
    void draw(const Renderer& frame, uint8_t* pixels, int width, int height, int pitch, const Color4B& clear);
    // Shows the frame in a window's pixels: composed at its view size (one pixel a design unit)
    // and scaled once onto `viewport` (pixels, origin top-left), every pixel around it `bars`.
    // A viewport of the view's own size is drawn in place, with no scaling.
    void present(const Renderer& frame, uint8_t* pixels, int width, int height, int pitch, const Color4B& clear,
                 const Rect& viewport, const Color4B& bars);
    // Draws into a new RGBA picture with straight alpha (render textures).
    bool renderToImage(const Renderer& frame, int width, int height, const Color4B& clear, Image& out);

    void textureDestroyed(Texture2D* texture) override;

    // The premultiplied copy of a picture, with a border of repeated edge texels so that
    // sampling never needs a bounds check. The texture owns it as this compositor's copy.
    struct Surface : TextureCopy {
        int width = 0, height = 0;
        int stride = 0;                    // texels per row, border included
        std::vector<uint32_t> texels;      // (width + 2) x (height + 2)
        const uint32_t* origin = nullptr;  // texel (0, 0)
        bool opaque = false;               // every texel has alpha 255
        bool smooth = true;
        // Texels outside [visibleX0, visibleX1) x [visibleY0, visibleY1) are transparent.
        int visibleX0 = 0, visibleY0 = 0, visibleX1 = 0, visibleY1 = 0;
    };
    // A screen-space piece of a quad ready to fill: a convex polygon with its attributes as
    // planes over pixel coordinates.
    struct Primitive;

private:
    const Surface* surfaceFor(Texture2D* texture);
    void prepare(const Renderer& frame, int width, int height);
    void addQuad(const Quad& quad, const Surface* surface, uint8_t blend, const int clip[4]);
    // Lists for each band the primitives that reach it, from the last one that covers the whole
    // band with opaque pixels (nothing before it shows).
    void binPrimitives(int width, int height);
    void drawBand(int band, uint8_t* pixels, int width, int height, int pitch, uint32_t clear);
    [[nodiscard]] uint32_t packColour(const Color4B& c) const;

    std::unique_ptr<WorkerPool> pool;
    std::unique_ptr<FrameScaler> scaler;
    std::vector<uint32_t> designFrame;  // the composed frame before scaling
    std::vector<uint32_t> binStart;     // band b's primitives: binItems[binStart[b], binStart[b + 1])
    std::vector<uint32_t> binFirst;     // 1 + the band's first item to draw (skips the clear), or 0
    std::vector<uint32_t> binItems;
    std::vector<uint32_t> binCursor;
    ByteOrder byteOrder = ByteOrder::RGBA;
    float scaleX = 1.0f, scaleY = 1.0f, outputHeight = 0.0f;
    std::unordered_set<Texture2D*> uploaded;
    std::vector<Primitive> primitives;
};

}  // namespace engine
