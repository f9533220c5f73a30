/*
 * Turns styled text into a picture and draws it as a single quad. Setters ignore an unchanged
 * value; otherwise they store it and mark the picture stale, and those that can alter the text's
 * extent go through restyle(), which also measures at once. The picture itself is rebuilt in
 * getTexture(), so several changes before a draw cost one rebuild.
 */
#include "engine/scene/Label.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createAutoreleased<Label>(&Label::initWithTTF, text, fontFile, fontSize, dimensions, h, v);
}

bool Label::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Label::initWithTTF(const std::string& t, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment h, TextVAlignment v) {
    init();
    text = t;
    style.fontFile = fontFile;
    style.fontSize = fontSize;
    style.boxWidth = dimensions.width;
    style.boxHeight = dimensions.height;
    style.hAlign = h;
    style.vAlign = v;
    restyle();
    return true;
}

// Out of line: the header only declares the held type.
Label::~Label() = default;

void Label::restyle() {
    setContentSize(TextRasterizer::measure(text, style));
    textureDirty = true;
}

void Label::setString(const std::string& t) {
    if (t == text) return;
    text = t;
    restyle();
}

void Label::setFontFile(const std::string& file) {
    if (file == style.fontFile) return;
    style.fontFile = file;
    restyle();
}

void Label::setFontSize(float size) {
    if (size == style.fontSize) return;
    style.fontSize = size;
    restyle();
}

void Label::setTextColor(const Color4B& c) {
    if (c == style.textColor) return;
    style.textColor = c;
    // A new colour leaves the content size as it is, so only the picture goes stale.
    textureDirty = true;
}

void Label::enableOutline(const Color4B& c, int size) {
    // Clamping comes before the comparison, so a size of -3 on a label that already has this
    // colour and size 0 counts as no change.
    if (size < 0) size = 0;
    if (c == style.outlineColor && size == style.outlineSize) return;
    style.outlineColor = c;
    style.outlineSize = size;
    restyle();
}

void Label::disableEffect() { enableOutline({0, 0, 0, 0}, 0); }

void Label::setMaxLineWidth(float width) {
    if (width == style.maxLineWidth) return;
    style.maxLineWidth = width;
    restyle();
}

void Label::setDimensions(float width, float height) {
    if (width == style.boxWidth && height == style.boxHeight) return;
    style.boxWidth = width;
    style.boxHeight = height;
    restyle();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, style.vAlign); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == style.hAlign && v == style.vAlign) return;
    style.hAlign = h;
    style.vAlign = v;
    textureDirty = true;
}

Texture2D* Label::getTexture() {
    if (!textureDirty) return texture;
    // Cleared before rendering, so text that renders to nothing is tried once and then gives null
    // until the next change.
    textureDirty = false;
    Image image = TextRasterizer::render(text, style);
    ++rebuilds;
    if (image.empty()) {
        texture = nullptr;
        return nullptr;
    }
    image.bleedEdges();  // scaled labels keep clean glyph edges
    if (texture) {
        texture->setImage(std::move(image));
    } else {
        texture = Texture2D::createWithImage(std::move(image));
    }
    return texture;
}

void Label::draw(Renderer& renderer, const AffineTransform& t) {
    // A fully faded label returns before getTexture(), so a pending rebuild waits until the label
    // can be seen.
    if (displayedOpacity == 0) return;
    Texture2D* picture = getTexture();
    if (!picture) return;
    Color4B c(displayedColor, displayedOpacity);
    float w = static_cast<float>(picture->getPixelsWide()), h = static_cast<float>(picture->getPixelsHigh());
    Quad q;
    // The quad takes the picture's pixel size, not the content size. Texture v runs downwards, so
    // the bottom corners get 1 and the top ones 0.
    q.bl = {t.apply({0.0f, 0.0f}), c, {0.0f, 1.0f}};
    q.br = {t.apply({w, 0.0f}), c, {1.0f, 1.0f}};
    q.tl = {t.apply({0.0f, h}), c, {0.0f, 0.0f}};
    q.tr = {t.apply({w, h}), c, {1.0f, 0.0f}};
    renderer.addQuad(picture, blendMode, q);
}

}  // namespace engine
