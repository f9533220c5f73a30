#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite's picture by a percentage (0 to 100). BAR: a rectangle that grows
// from the midpoint along the axes whose change rate is 1 (midpoint (0, 0.5) with rate (1, 0)
// fills from the left). RADIAL: a pie around the midpoint, from twelve o'clock clockwise
// (counter-clockwise when reversed). Midpoint and rates are shares of the content size.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type t) { type = t; }
    [[nodiscard]] Type getType() const { return type; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    [[nodiscard]] float getPercentage() const { return percentage; }
    void setMidpoint(const Vec2& m);
    [[nodiscard]] const Vec2& getMidpoint() const { return midpoint; }
    void setBarChangeRate(const Vec2& rate);
    [[nodiscard]] const Vec2& getBarChangeRate() const { return barChangeRate; }
    void setReverseDirection(bool reverse) { reverseDirection = reverse; }
    [[nodiscard]] bool isReverseDirection() const { return reverseDirection; }
    void setSprite(Sprite* sprite);
    [[nodiscard]] Sprite* getSprite() const { return sprite; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void drawBar(Renderer& renderer, const AffineTransform& transform, const Color4B& color);
    void drawRadial(Renderer& renderer, const AffineTransform& transform, const Color4B& color);

    RefPtr<Sprite> sprite;
    Type type = Type::RADIAL;
    float percentage = 0.0f;
    Vec2 midpoint{0.5f, 0.5f};
    Vec2 barChangeRate{1.0f, 1.0f};
    bool reverseDirection = false;
};

}  // namespace engine
