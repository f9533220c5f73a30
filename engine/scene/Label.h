#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

// A TTF text. The content size follows the text and style at once (so layouts can use it);
// the picture is drawn by SDL_ttf when the label is next drawn after a change, and only then.
// With a maximum line width the text wraps; with dimensions it sits aligned in a fixed box.
class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    ~Label() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text; }
    void setFontFile(const std::string& file);
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return style.fontSize; }
    // The colour the glyphs are drawn in (the node colour tints on top of it).
    void setTextColor(const Color4B& c);
    [[nodiscard]] const Color4B& getTextColor() const { return style.textColor; }
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void disableEffect();
    void setMaxLineWidth(float width);
    [[nodiscard]] float getMaxLineWidth() const { return style.maxLineWidth; }
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, style.boxHeight); }
    [[nodiscard]] Size getDimensions() const { return {style.boxWidth, style.boxHeight}; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, style.vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(style.hAlign, v); }
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return style.hAlign; }
    [[nodiscard]] const TextStyle& getStyle() const { return style; }
    void setBlendFunc(const BlendFunc& f) { blendMode = f.toMode(); }

    // How many times the picture was drawn (it must not be redrawn for an unchanged text).
    [[nodiscard]] int getRebuildCount() const { return rebuilds; }
    // The picture, drawn now if a change is pending; null for an empty text.
    [[nodiscard]] Texture2D* getTexture();

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void restyle();

    std::string text;
    TextStyle style;
    RefPtr<Texture2D> texture;
    bool textureDirty = true;
    int rebuilds = 0;
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace engine
