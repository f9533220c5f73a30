#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// Filled shapes in one colour each: rectangles and convex polygons, drawn in the order given.
// Also serves as a clipping node's stencil (its shapes' bounds are the clip).
class DrawNode : public Node {
public:
    static DrawNode* create() { return createAutoreleased<DrawNode>(); }

    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // The outline of a rectangle, one unit wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex polygon filled with `fill`, with a border of `borderWidth` (0 for none).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& fill) {
        drawPolygon(vertices, count, fill, 0.0f, fill);
    }
    void clear();

    // Bounds of everything drawn, in node space; empty when nothing is.
    [[nodiscard]] Rect getShapesBounds() const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    struct Triangle {
        Vec2 a, b, c;
        Color4B color;
    };
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4F& color);

    std::vector<Triangle> triangles;
};

}  // namespace engine
