/*
 * Draws a string as a row of equal cells cut from one character-map texture. Initialisation checks
 * the cell size and loads the texture through the shared cache; setString() only stores the text
 * and resizes the node. The character lookup happens anew on each draw, with one quad per mapped
 * byte.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    return createAutoreleased<LabelAtlas>(&LabelAtlas::initWithString, text, charMapFile, itemWidth, itemHeight,
                                          startCharMap);
}

bool LabelAtlas::initWithString(const std::string& t, const std::string& charMapFile, int w, int h, int start) {
    // draw() divides by both sizes, so zero must never get past this point together with a
    // texture.
    if (w <= 0 || h <= 0) return false;
    Texture2D* picture = TextureCache::getInstance()->addImage(charMapFile);
    if (!picture) return false;
    texture = picture;
    itemWidth = w;
    itemHeight = h;
    startCharMap = start;
    text.clear();
    setString(t);
    return true;
}

// Out of line: the header only declares the held type.
LabelAtlas::~LabelAtlas() = default;

void LabelAtlas::setString(const std::string& t) {
    text = t;
    setContentSize({static_cast<float>(text.size()) * static_cast<float>(itemWidth), static_cast<float>(itemHeight)});
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& t) {
    if (!texture || displayedOpacity == 0 || text.empty()) return;
    const int columns = texture->getPixelsWide() / itemWidth;
    const int rows = texture->getPixelsHigh() / itemHeight;
    // A picture smaller than one cell gives zero columns or rows, and the lookup below would then
    // divide by zero.
    if (columns <= 0 || rows <= 0) return;
    const float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    const float w = static_cast<float>(itemWidth), h = static_cast<float>(itemHeight);
    Color4B c(displayedColor, displayedOpacity);
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With startCharMap 48, '7' (55)
        // gives index 7; in a 160-pixel-wide picture with 16-pixel cells that is column 7 of 10,
        // row 0, so u runs from 0.7 to 0.8.
        int index = static_cast<unsigned char>(text[i]) - startCharMap;
        if (index < 0 || index >= columns * rows) continue;
        float u0 = static_cast<float>(index % columns) * w / tw, u1 = u0 + w / tw;
        float v0 = static_cast<float>(index / columns) * h / th, v1 = v0 + h / th;
        float x0 = static_cast<float>(i) * w;
        Quad q;
        q.bl = {t.apply({x0, 0.0f}), c, {u0, v1}};
        q.br = {t.apply({x0 + w, 0.0f}), c, {u1, v1}};
        q.tl = {t.apply({x0, h}), c, {u0, v0}};
        q.tr = {t.apply({x0 + w, h}), c, {u1, v0}};
        renderer.addQuad(texture, BlendMode::Normal, q);
    }
}

}  // namespace engine
