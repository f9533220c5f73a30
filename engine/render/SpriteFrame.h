#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <string>

namespace engine {

class Texture2D;

// A region of a texture shown as one picture. `rect` is in texture pixels (y down the picture)
// with the unrotated width and height; a rotated frame is stored turned 90° clockwise in the
// texture. Trimmed frames keep their original size; `offset` moves the trimmed rectangle's
// centre from the original's centre (y up).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    // The whole picture file as one frame; null (reported) when the file is missing.
    static SpriteFrame* create(const std::string& filename);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    ~SpriteFrame() override;

    [[nodiscard]] Texture2D* getTexture() const { return texture; }
    [[nodiscard]] const Rect& getRect() const { return rect; }
    [[nodiscard]] bool isRotated() const { return rotated; }
    [[nodiscard]] const Vec2& getOffset() const { return offset; }
    [[nodiscard]] const Size& getOriginalSize() const { return originalSize; }

private:
    RefPtr<Texture2D> texture;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

}  // namespace engine
