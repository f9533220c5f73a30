/*
 * Turns each shape into coloured triangles when it is added and keeps them in node space until
 * clear(). Rectangles and borders go through addQuad(), polygon fills through a triangle fan, and
 * draw() sends the stored list to the renderer in order, so later shapes cover earlier ones.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Color4B toBytes(const Color4F& c) {
    // Clamping first keeps the result within a byte: 1.2 gives 255, and 0.5 gives 127.5, rounded
    // to 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    triangles.push_back({a, b, c, toBytes(color)});
}

void DrawNode::addQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4F& color) {
    addTriangle(bl, br, tl, color);
    addTriangle(tl, br, tr, color);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    addQuad({o.x, o.y}, {d.x, o.y}, {o.x, d.y}, {d.x, d.y}, color);
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    // The corners may come in any order. Sorting them lets the strips be inset: from (0, 0) to
    // (10, 5), the upper strip spans y 4 to 5, inside the rectangle.
    float x0 = std::min(o.x, d.x), x1 = std::max(o.x, d.x), y0 = std::min(o.y, d.y), y1 = std::max(o.y, d.y);
    drawSolidRect({x0, y0}, {x1, y0 + 1}, color);
    drawSolidRect({x0, y1 - 1}, {x1, y1}, color);
    drawSolidRect({x0, y0}, {x0 + 1, y1}, color);
    drawSolidRect({x1 - 1, y0}, {x1, y1}, color);
}

void DrawNode::drawPolygon(const Vec2* v, int count, const Color4F& fill, float borderWidth, const Color4F& border) {
    if (!v || count < 3) return;
    if (fill.a > 0.0f) {
        // A fan around v[0]: five vertices give triangles 0-1-2, 0-2-3 and 0-3-4. This fills
        // correctly only when the polygon is convex.
        for (int i = 1; i + 1 < count; ++i) addTriangle(v[0], v[i], v[i + 1], fill);
    }
    if (borderWidth > 0.0f && border.a > 0.0f) {
        for (int i = 0; i < count; ++i) {
            Vec2 a = v[i], b = v[(i + 1) % count];
            // The edge turned by 90 degrees, at half the border width, so the border straddles the
            // edge. For (0, 0) to (10, 0) and width 2, n is (0, 1) and the strip spans y -1 to 1.
            Vec2 n = Vec2{a.y - b.y, b.x - a.x}.getNormalized() * (borderWidth * 0.5f);
            addQuad(a - n, b - n, a + n, b + n, border);
        }
    }
}

void DrawNode::clear() { triangles.clear(); }

Rect DrawNode::getShapesBounds() const {
    if (triangles.empty()) return Rect::ZERO;
    // Starting from a real point, not zero, keeps the origin out of the bounds.
    float x0 = triangles[0].a.x, x1 = x0, y0 = triangles[0].a.y, y1 = y0;
    for (const Triangle& t : triangles) {
        for (const Vec2& p : {t.a, t.b, t.c}) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& t) {
    for (const Triangle& tri : triangles) {
        Color4B c = tri.color;
        c.a = static_cast<uint8_t>(c.a * displayedOpacity / 255);
        if (c.a == 0) continue;
        Quad q;
        q.bl = {t.apply(tri.a), c, {0, 0}};
        q.br = {t.apply(tri.b), c, {0, 0}};
        q.tl = {t.apply(tri.c), c, {0, 0}};
        // The renderer takes quads, so the fourth corner repeats the third and the quad covers
        // just the triangle.
        q.tr = q.tl;
        renderer.addQuad(nullptr, BlendMode::Normal, q);
    }
}

}  // namespace engine
