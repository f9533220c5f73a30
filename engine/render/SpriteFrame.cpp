/*
 * Builds frames that tie a texture to one of its regions. The two short factories fill in defaults
 * and end in the five-argument one, which hands its arguments to initWithTexture; a null texture
 * fails there before any field is set.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(&SpriteFrame::initWithTexture, texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    // The whole picture is the region: a 64x32 texture gives the rectangle (0, 0, 64, 32),
    // unrotated and untrimmed.
    return createWithTexture(texture, Rect(Vec2::ZERO, size));
}

bool SpriteFrame::initWithTexture(Texture2D* t, const Rect& r, bool rot, const Vec2& off, const Size& original) {
    if (!t) return false;
    texture = t;
    rect = r;
    rotated = rot;
    offset = off;
    originalSize = original;
    return true;
}

// Out of line: the header only declares the held type.
SpriteFrame::~SpriteFrame() = default;

}  // namespace engine
