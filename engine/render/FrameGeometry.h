#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

class SpriteFrame;

// Where a frame's picture sits in its node (the trimmed rectangle inside the content box) and
// which texture coordinates its corners take, flips applied. The mapping from node space to
// texture coordinates is affine, so any point of the rectangle has a texture coordinate.
struct FrameGeometry {
    Rect local;  // node space, y up
    Vec2 uvBL, uvBR, uvTL, uvTR;

    [[nodiscard]] static FrameGeometry of(const SpriteFrame& frame, bool flippedX, bool flippedY);
    // Texture coordinate of a node-space point inside `local`.
    [[nodiscard]] Vec2 uvAt(const Vec2& p) const;
};

}  // namespace engine
