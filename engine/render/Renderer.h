#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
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
    Rect clip;         // design units, valid when clipped
    uint32_t first = 0;  // index of the first quad in the frame's quad list
    uint32_t count = 0;
};

// Collects one frame's quads in draw order and groups neighbours into batches. Knows nothing of
// SDL: a backend consumes the finished frame.
class Renderer {
public:
    void beginFrame();
    void addQuad(Texture2D* texture, BlendMode blend, const Quad& quad);
    // Nested clip rectangles in design units; the effective clip is their intersection.
    void pushClip(const Rect& designRect);
    void popClip();
    void endFrame();

    [[nodiscard]] const std::vector<Quad>& getQuads() const { return quads; }
    [[nodiscard]] const std::vector<Batch>& getBatches() const { return batches; }

private:
    std::vector<Quad> quads;
    std::vector<Batch> batches;
    std::vector<Rect> clipStack;
};

}  // namespace engine
