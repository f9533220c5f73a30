/*
 * Turns a sprite frame into one textured quad for the renderer. Creation from a file, a frame name
 * or a texture ends in initWithSpriteFrame, which sets the anchor and hands the frame to
 * setSpriteFrame. That frame is the central state: it gives the content size, the texture and the
 * geometry from which buildQuad makes the four corners. A sprite created without a frame draws
 * nothing until one is set.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/FrameGeometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return createAutoreleased<Sprite>(&Sprite::initWithFile, filename);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createAutoreleased<Sprite>(&Sprite::initWithSpriteFrameName, frameName);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // The next line reads the texture's size, so null must be caught before the other overload can
    // check it.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<Sprite>(&Sprite::initWithTexture, texture, rect);
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

// A null frame, such as one from a failed lookup, makes creation fail before the anchor or size is
// touched.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Out of line: the header only declares the held type.
Sprite::~Sprite() = default;

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null keeps the current picture and size.
    if (!frame) return;
    spriteFrame = frame;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Texture2D* Sprite::getTexture() const { return spriteFrame ? spriteFrame->getTexture() : nullptr; }

// Wraps the rectangle in a new frame, so a frame shared with other sprites is not altered. The
// content size follows the new frame; without a current texture nothing happens.
void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    setSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Rect Sprite::getTextureRect() const { return spriteFrame ? spriteFrame->getRect() : Rect::ZERO; }

// Returns false and leaves `out` untouched when there is no frame. Each corner is transformed by
// itself, so a rotation carries over to the quad.
bool Sprite::buildQuad(const AffineTransform& t, const Color4B& color, Quad& out) const {
    if (!spriteFrame) return false;
    FrameGeometry g = FrameGeometry::of(*spriteFrame, flippedX, flippedY);
    float x0 = g.local.getMinX(), x1 = g.local.getMaxX(), y0 = g.local.getMinY(), y1 = g.local.getMaxY();
    out.bl = {t.apply({x0, y0}), color, g.uvBL};
    out.br = {t.apply({x1, y0}), color, g.uvBR};
    out.tl = {t.apply({x0, y1}), color, g.uvTL};
    out.tr = {t.apply({x1, y1}), color, g.uvTR};
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!spriteFrame || displayedOpacity == 0) return;
    Quad quad;
    if (!buildQuad(transform, Color4B(displayedColor, displayedOpacity), quad)) return;
    // Quads wholly outside the view are not drawn.
    const Size& view = renderer.getViewSize();
    // In a rotated quad the extremes can lie at different corners, so the bounds are taken over
    // all four. The comparisons are strict: a quad from x = -50 to -10 is skipped, one from -50 to
    // 0 is still sent.
    float minX =
        std::min(std::min(quad.bl.position.x, quad.br.position.x), std::min(quad.tl.position.x, quad.tr.position.x));
    float maxX =
        std::max(std::max(quad.bl.position.x, quad.br.position.x), std::max(quad.tl.position.x, quad.tr.position.x));
    float minY =
        std::min(std::min(quad.bl.position.y, quad.br.position.y), std::min(quad.tl.position.y, quad.tr.position.y));
    float maxY =
        std::max(std::max(quad.bl.position.y, quad.br.position.y), std::max(quad.tl.position.y, quad.tr.position.y));
    if (maxX < 0.0f || maxY < 0.0f || minX > view.width || minY > view.height) return;
    renderer.addQuad(spriteFrame->getTexture(), blendMode, quad);
}

}  // namespace engine
