/*
 * Records a frame's quads in order and groups neighbours with equal state into batches, which
 * refer to the quad list by first index and count.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

void Renderer::beginFrame() {
    quads.clear();
    batches.clear();
    clipStack.clear();
}

void Renderer::addQuad(Texture2D* texture, BlendMode blend, const Quad& quad) {
    bool clipped = !clipStack.empty();
    Rect clip = clipped ? clipStack.back() : Rect{};
    // The clip is compared only when clipping is on. Only the last batch is considered, since
    // joining an earlier one would change the drawing order.
    if (batches.empty() || batches.back().texture != texture || batches.back().blend != blend ||
        batches.back().clipped != clipped || (clipped && !(batches.back().clip == clip))) {
        batches.push_back({texture, blend, clipped, clip, static_cast<uint32_t>(quads.size()), 0});
    }
    quads.push_back(quad);
    ++batches.back().count;
}

void Renderer::addQuads(Texture2D* texture, BlendMode blend, const Quad* first, size_t count) {
    if (count == 0) return;
    addQuad(texture, blend, first[0]);
    // The first quad has found or opened the batch; the rest share its state and only raise the
    // count.
    quads.insert(quads.end(), first + 1, first + count);
    batches.back().count += static_cast<uint32_t>(count - 1);
}

void Renderer::pushClip(const Rect& r) {
    if (clipStack.empty()) {
        clipStack.push_back(r);
        return;
    }
    const Rect& top = clipStack.back();
    float x0 = std::max(top.getMinX(), r.getMinX());
    float y0 = std::max(top.getMinY(), r.getMinY());
    float x1 = std::min(top.getMaxX(), r.getMaxX());
    float y1 = std::min(top.getMaxY(), r.getMaxY());
    // Rectangles that do not meet give an empty clip: 0 to 10 against 20 to 30 gives a width of
    // max(0, 10 - 20) = 0.
    clipStack.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void Renderer::popClip() {
    if (!clipStack.empty()) clipStack.pop_back();
}

void Renderer::endFrame() {}

}  // namespace engine
