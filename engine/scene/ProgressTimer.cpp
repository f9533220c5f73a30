/*
 * Draws a chosen share of a sprite's frame by building its own quads instead of letting the sprite
 * draw itself. The setters clamp and store; nothing is computed until draw, which mixes the
 * sprite's colour with this node's and hands over to the bar or the pie. Both work out their shape
 * in unit-square coordinates, scale it by the content size, and ask FrameGeometry for the matching
 * texture point. The sprite is not added as a child here, so its own position and scale play no
 * part.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/render/FrameGeometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* s) {
    if (!s) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(s);
    return true;
}

// Out of line: the header only declares the held type.
ProgressTimer::~ProgressTimer() = default;

// The size is copied at this moment. If the sprite changes size later, this node keeps the old one
// until setSprite or setContentSize is called.
void ProgressTimer::setSprite(Sprite* s) {
    sprite = s;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float p) { percentage = std::clamp(p, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& t) {
    // The frame test also protects both drawing helpers, which dereference the frame without
    // checking it.
    if (!sprite || !sprite->getSpriteFrame() || percentage <= 0.0f || displayedOpacity == 0) return;
    const Color3B& sc = sprite->getColor();
    // Each product is divided by 255, so 255 on one side leaves the other unchanged and 128 with
    // 128 gives 64.
    Color4B color{static_cast<uint8_t>(sc.r * displayedColor.r / 255),
                  static_cast<uint8_t>(sc.g * displayedColor.g / 255),
                  static_cast<uint8_t>(sc.b * displayedColor.b / 255),
                  static_cast<uint8_t>(sprite->getOpacity() * displayedOpacity / 255)};
    if (type == Type::BAR)
        drawBar(renderer, t, color);
    else
        drawRadial(renderer, t, color);
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& t, const Color4B& color) {
    float alpha = percentage / 100.0f;
    // The shown share along each axis: all of it where the rate is 0, alpha where it is 1.
    Vec2 half =
        Vec2{(1.0f - barChangeRate.x) + alpha * barChangeRate.x, (1.0f - barChangeRate.y) + alpha * barChangeRate.y} *
        0.5f;
    // The window is centred on the midpoint, then slid back inside the square with its size kept.
    // Midpoint (0, 0.5), rate (1, 0) at 40 percent: half is (0.2, 0.5), x runs from -0.2 to 0.2
    // and is slid to 0..0.4. As no side is longer than 1, sliding off one edge cannot push it past
    // the other.
    Vec2 lo = midpoint - half, hi = midpoint + half;
    if (lo.x < 0.0f) {
        hi.x -= lo.x;
        lo.x = 0.0f;
    }
    if (hi.x > 1.0f) {
        lo.x -= hi.x - 1.0f;
        hi.x = 1.0f;
    }
    if (lo.y < 0.0f) {
        hi.y -= lo.y;
        lo.y = 0.0f;
    }
    if (hi.y > 1.0f) {
        lo.y -= hi.y - 1.0f;
        hi.y = 1.0f;
    }

    FrameGeometry g = FrameGeometry::of(*sprite->getSpriteFrame(), sprite->isFlippedX(), sprite->isFlippedY());
    const Size& size = contentSize;
    // Cuts the window to the area the frame's picture covers. The texture points are taken at the
    // cut corners, so the picture is cropped, not squeezed.
    float x0 = std::max(lo.x * size.width, g.local.getMinX()), x1 = std::min(hi.x * size.width, g.local.getMaxX());
    float y0 = std::max(lo.y * size.height, g.local.getMinY()), y1 = std::min(hi.y * size.height, g.local.getMaxY());
    if (x1 <= x0 || y1 <= y0) return;
    Quad q;
    q.bl = {t.apply({x0, y0}), color, g.uvAt({x0, y0})};
    q.br = {t.apply({x1, y0}), color, g.uvAt({x1, y0})};
    q.tl = {t.apply({x0, y1}), color, g.uvAt({x0, y1})};
    q.tr = {t.apply({x1, y1}), color, g.uvAt({x1, y1})};
    renderer.addQuad(sprite->getTexture(), sprite->getBlendMode(), q);
}

namespace {

// Clockwise angle from straight up, in [0, 2 pi), of the direction d.
float clockwiseFromUp(const Vec2& d) {
    // Passing x before y puts zero at straight up and makes the angle grow clockwise: (1, 0) gives
    // pi/2, and (-1, 0) gives -pi/2, which becomes 3 pi/2.
    float a = std::atan2(d.x, d.y);
    if (a < 0.0f) a += 2.0f * std::numbers::pi_v<float>;
    return a;
}

// Where a ray from m (inside the unit square) in direction d leaves the square.
Vec2 exitPoint(const Vec2& m, const Vec2& d) {
    // The nearest edge ahead wins. Components near zero are skipped, as they would divide by
    // almost nothing. From (0.5, 0.5) along (1, 0) the result is (1, 0.5).
    float best = 1e9f;
    if (d.x > 1e-6f) best = std::min(best, (1.0f - m.x) / d.x);
    if (d.x < -1e-6f) best = std::min(best, -m.x / d.x);
    if (d.y > 1e-6f) best = std::min(best, (1.0f - m.y) / d.y);
    if (d.y < -1e-6f) best = std::min(best, -m.y / d.y);
    return m + d * best;
}

}  // namespace

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& t, const Color4B& color) {
    const float full = 2.0f * std::numbers::pi_v<float>;
    const float sweep = full * percentage / 100.0f;
    const Vec2 m = midpoint;
    // The pie's outline in unit-square coordinates, in sweep order from twelve o'clock.
    auto sweepAngle = [&](const Vec2& p) {
        float a = clockwiseFromUp(p - m);
        // Mirrors the angle for the reversed sweep; zero must stay zero, not become a full turn.
        return reverseDirection ? (a == 0.0f ? 0.0f : full - a) : a;
    };
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        // A corner lying on the midpoint has no direction from it.
        if (c == m) continue;
        corners.push_back({sweepAngle(c), c});
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> outline;
    outline.push_back(exitPoint(m, {0.0f, 1.0f}));
    for (const auto& [angle, c] : corners) {
        // Strict on both sides: a corner exactly at the start or the end of the sweep is already
        // there as an exit point.
        if (angle > 0.0f && angle < sweep) outline.push_back(c);
    }
    float endAngle = reverseDirection ? -sweep : sweep;
    // A full pie reuses its first point, so rounding in sine and cosine cannot leave a gap.
    outline.push_back(percentage >= 100.0f ? outline.front() : exitPoint(m, {std::sin(endAngle), std::cos(endAngle)}));

    FrameGeometry g = FrameGeometry::of(*sprite->getSpriteFrame(), sprite->isFlippedX(), sprite->isFlippedY());
    const Size& size = contentSize;
    auto vertex = [&](const Vec2& unit) {
        Vec2 local{unit.x * size.width, unit.y * size.height};
        return Vertex{t.apply(local), color, g.uvAt(local)};
    };
    // One triangle per outline edge, each as a quad whose last two corners coincide.
    Vertex centre = vertex(m);
    // At 25 percent around the centre the outline is (0.5, 1), (1, 1), (1, 0.5), which gives two
    // triangles.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        Quad q;
        q.bl = centre;
        q.br = vertex(outline[i]);
        q.tl = vertex(outline[i + 1]);
        q.tr = q.tl;
        renderer.addQuad(sprite->getTexture(), sprite->getBlendMode(), q);
    }
}

}  // namespace engine
