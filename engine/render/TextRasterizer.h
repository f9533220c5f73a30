#pragma once

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Everything that decides how a text looks; a label rebuilds its picture only when this or
// its text changes.
struct TextStyle {
    std::string fontFile;  // resolved through the file search paths
    float fontSize = 12.0f;
    Color4B textColor{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 0};
    int outlineSize = 0;        // pixels; 0 = no outline
    float maxLineWidth = 0.0f;  // wrap at this width; 0 = only at line breaks
    float boxWidth = 0.0f;      // fixed picture size; 0 = fit the text
    float boxHeight = 0.0f;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;

    bool operator==(const TextStyle& o) const = default;
};

// Turns UTF-8 text into a picture with SDL_ttf: wraps at spaces (and between any two
// characters of words longer than a line, or of scripts without spaces), aligns each line,
// draws the outline beneath the fill. Characters the label's font lacks are drawn with the
// first fallback font that has them, on the same baseline. Fonts are opened once per file,
// size and outline.
class TextRasterizer {
public:
    // The picture of the text; empty for empty text without a box, or when the font is missing
    // (reported once per font through ResourceCheck).
    [[nodiscard]] static Image render(const std::string& text, const TextStyle& style);
    // The size of the picture render() would make, without drawing it.
    [[nodiscard]] static Size measure(const std::string& text, const TextStyle& style);
    // The lines the text breaks into under the style (for tests and layout).
    [[nodiscard]] static std::vector<std::string> layoutLines(const std::string& text, const TextStyle& style);
    // The characters of the text that neither the style's font nor any fallback has (each
    // once, in order of appearance); they would be drawn as the font's missing-glyph box.
    [[nodiscard]] static std::vector<uint32_t> missingCharacters(const std::string& text, const TextStyle& style);
    // Fonts tried, in order, for characters the label's font lacks; a missing fallback file is
    // skipped silently. The default: "fonts/font_latin.ttf", then the system's DejaVu Sans.
    static void setFallbackFonts(const std::vector<std::string>& files);
    // Fonts tried before the label's own one for ideographs, kana and full-width forms, so a
    // language whose ideographs take other shapes (Japanese) can draw them with its own face;
    // a missing file is skipped silently. Empty by default.
    static void setPreferredFonts(const std::vector<std::string>& files);
    // Closes every open font.
    static void closeFonts();
};

}  // namespace engine
