#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

// A picture: a sprite frame (from the frame cache or a whole file) drawn as one quad over its
// content size, which is the frame's original (untrimmed) size. Colour and opacity tint the
// picture; flips mirror it inside its content box.
class Sprite : public Node {
public:
    static Sprite* create();
    // A whole picture file; null (reported) when it is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    ~Sprite() override;

    // Shows another frame; the content size becomes the frame's original size.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return spriteFrame; }
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const { return frame == spriteFrame; }
    [[nodiscard]] Texture2D* getTexture() const;
    // Shows the given rectangle of the current texture (texture pixels, y down).
    void setTextureRect(const Rect& rect);
    [[nodiscard]] Rect getTextureRect() const;

    void setFlippedX(bool flipped) { flippedX = flipped; }
    void setFlippedY(bool flipped) { flippedY = flipped; }
    [[nodiscard]] bool isFlippedX() const { return flippedX; }
    [[nodiscard]] bool isFlippedY() const { return flippedY; }

    void setBlendFunc(const BlendFunc& f) { blendMode = f.toMode(); }
    [[nodiscard]] BlendFunc getBlendFunc() const { return BlendFunc::fromMode(blendMode); }
    void setBlendMode(BlendMode m) { blendMode = m; }
    [[nodiscard]] BlendMode getBlendMode() const { return blendMode; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // The quad of the current frame in node space (for nodes that draw sprites' pictures).
    [[nodiscard]] bool buildQuad(const AffineTransform& transform, const Color4B& color, Quad& out) const;

private:
    RefPtr<SpriteFrame> spriteFrame;
    bool flippedX = false;
    bool flippedY = false;
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace engine
