#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

enum class BlendMode : uint8_t {
    Normal,    // source-over with straight alpha
    Additive,  // source added onto the destination, scaled by source alpha
};

struct Vertex {
    Vec2 position;  // design units, origin bottom-left
    Color4B color;
    Vec2 texCoord;  // 0..1, v down the picture
};

// Four corners of a textured quad: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

// A run of consecutive quads sharing texture, blend mode and clip rectangle: one submission.
struct Batch {
    Texture2D* texture = nullptr;  // null draws untextured (solid colour) quads
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    Rect clip;           // design units, valid when clipped
    uint32_t first = 0;  // index of the first quad in the frame's quad list
    uint32_t count = 0;
};

// Collects one frame's quads in draw order and groups neighbours into batches. Knows nothing of
// SDL: a backend consumes the finished frame.
class Renderer {
public:
    // The design-space rectangle (0, 0)-(width, height) that a target shows stretched to its
    // whole surface, each axis on its own; the director sets it from the view.
    void setViewSize(const Size& size) { viewSize = size; }
    [[nodiscard]] const Size& getViewSize() const { return viewSize; }

    void beginFrame();
    void addQuad(Texture2D* texture, BlendMode blend, const Quad& quad);
    // Many quads of one texture and blend mode (particles); they join the current batch when
    // it matches.
    void addQuads(Texture2D* texture, BlendMode blend, const Quad* first, size_t count);
    // Nested clip rectangles in design units; the effective clip is their intersection.
    void pushClip(const Rect& designRect);
    void popClip();
    [[nodiscard]] bool isClipping() const { return !clipStack.empty(); }
    // The effective clip rectangle in design units (meaningful while clipping).
    [[nodiscard]] Rect getClip() const { return clipStack.empty() ? Rect{} : clipStack.back(); }
    void endFrame();

    [[nodiscard]] const std::vector<Quad>& getQuads() const { return quads; }
    [[nodiscard]] const std::vector<Batch>& getBatches() const { return batches; }

private:
    std::vector<Quad> quads;
    std::vector<Batch> batches;
    std::vector<Rect> clipStack;
    Size viewSize{1136.0f, 640.0f};
};

}  // namespace engine
