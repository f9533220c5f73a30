/*
 * Works out where a sprite frame's trimmed picture lies in its node and which texture coordinates
 * its corners take, then maps points of that rectangle to texture coordinates.
 */
#include "engine/render/FrameGeometry.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

#include <utility>

namespace engine {

FrameGeometry FrameGeometry::of(const SpriteFrame& frame, bool flippedX, bool flippedY) {
    FrameGeometry g;
    const Rect& r = frame.getRect();
    const Size& original = frame.getOriginalSize();
    // The trimmed rectangle is centred in the original size, then moved by the offset: original
    // width 100, trimmed width 60 and offset 5 give 20 + 5 = 25.
    float x0 = (original.width - r.size.width) * 0.5f + frame.getOffset().x;
    float y0 = (original.height - r.size.height) * 0.5f + frame.getOffset().y;
    // A flip swaps the two margins: 25 on the left becomes 100 - 25 - 60 = 15.
    if (flippedX) x0 = original.width - x0 - r.size.width;
    if (flippedY) y0 = original.height - y0 - r.size.height;
    g.local = {x0, y0, r.size.width, r.size.height};

    Texture2D* texture = frame.getTexture();
    float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1.0f;
    float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.0f;
    if (!frame.isRotated()) {
        float left = r.origin.x / tw, right = (r.origin.x + r.size.width) / tw;
        float top = r.origin.y / th, bottom = (r.origin.y + r.size.height) / th;
        if (flippedX) std::swap(left, right);
        if (flippedY) std::swap(top, bottom);
        g.uvBL = {left, bottom};
        g.uvBR = {right, bottom};
        g.uvTL = {left, top};
        g.uvTR = {right, top};
    } else {
        // Stored turned 90° clockwise: the picture's top edge runs down the region's right side.
        float left = r.origin.x / tw, right = (r.origin.x + r.size.height) / tw;
        float top = r.origin.y / th, bottom = (r.origin.y + r.size.width) / th;
        // The picture's horizontal axis runs along v here, so a flip in x swaps top and bottom.
        if (flippedX) std::swap(top, bottom);
        if (flippedY) std::swap(left, right);
        g.uvBL = {left, top};
        g.uvBR = {left, bottom};
        g.uvTL = {right, top};
        g.uvTR = {right, bottom};
    }
    return g;
}

Vec2 FrameGeometry::uvAt(const Vec2& p) const {
    // An empty side maps to its origin edge instead of dividing by zero.
    float s = local.size.width > 0.0f ? (p.x - local.origin.x) / local.size.width : 0.0f;
    float t = local.size.height > 0.0f ? (p.y - local.origin.y) / local.size.height : 0.0f;
    return uvBL + (uvBR - uvBL) * s + (uvTL - uvBL) * t;
}

}  // namespace engine
