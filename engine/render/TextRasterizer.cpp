#include "engine/render/TextRasterizer.h"

#include "engine/io/FileUtils.h"
#include "engine/render/ResourceCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace engine {

namespace {

using FontKey = std::tuple<std::string, int, int>;  // full path, size, outline
std::map<FontKey, TTF_Font*> fonts;
std::set<std::string> reportedFonts;

TTF_Font* openFont(const std::string& file, int size, int outline) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) {
        if (reportedFonts.insert(file).second) ResourceCheck::reportMissing("Label: no font file \"" + file + "\"");
        return nullptr;
    }
    FontKey key{full, size, outline};
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(full.c_str(), size);
    if (!font) {
        if (reportedFonts.insert(full).second) ResourceCheck::reportMissing("Label: cannot open font \"" + full + "\"");
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts[key] = font;
    return font;
}

int fontPixelSize(const TextStyle& style) { return std::max(1, static_cast<int>(std::lround(style.fontSize))); }

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

// Length in bytes of the UTF-8 character starting at s[i], and its code point.
size_t utf8Char(const std::string& s, size_t i, uint32_t* cp) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    uint32_t v = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    *cp = v;
    return n;
}

// Words, single spaces and single characters of scripts written without spaces.
std::vector<std::string> tokens(const std::string& paragraph) {
    std::vector<std::string> out;
    std::string word;
    for (size_t i = 0; i < paragraph.size();) {
        uint32_t cp = 0;
        size_t n = utf8Char(paragraph, i, &cp);
        std::string ch = paragraph.substr(i, n);
        i += n;
        if (cp == ' ' || cp == '\t' || cp >= 0x2E80) {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
            out.push_back(ch);
        } else {
            word += ch;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Draws a rendered line (straight alpha) over the image at (x, y), scaled by `alpha`.
void blendOver(Image& image, SDL_Surface* rendered, int x, int y, uint8_t alpha) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= image.height) continue;
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= image.width) continue;
            const uint8_t* s = src + col * 4;
            float sa = s[3] / 255.0f * (alpha / 255.0f);
            if (sa <= 0.0f) continue;
            uint8_t* d = image.at(tx, ty);
            float da = d[3] / 255.0f;
            float oa = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) {
                float v = (s[c] * sa + d[c] * da * (1.0f - sa)) / oa;
                d[c] = static_cast<uint8_t>(std::lround(std::min(255.0f, v)));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

std::vector<std::string> wrap(TTF_Font* font, const std::string& text, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth <= 0.0f) {
            lines.push_back(paragraph);
        } else {
            const int limit = static_cast<int>(std::floor(maxWidth));
            std::string current;
            for (const std::string& token : tokens(paragraph)) {
                std::string candidate = current + token;
                if (textWidth(font, trimRight(candidate)) <= limit) {
                    current = std::move(candidate);
                    continue;
                }
                if (!trimRight(current).empty()) lines.push_back(trimRight(current));
                current = (token == " " || token == "\t") ? std::string() : token;
                // A word wider than the line breaks between characters.
                while (textWidth(font, current) > limit) {
                    size_t cut = 0, i = 0;
                    while (i < current.size()) {
                        uint32_t cp = 0;
                        size_t n = utf8Char(current, i, &cp);
                        if (textWidth(font, current.substr(0, i + n)) > limit) break;
                        i += n;
                        cut = i;
                    }
                    if (cut == 0) {  // not even one character fits: give it a line of its own
                        uint32_t cp = 0;
                        cut = utf8Char(current, 0, &cp);
                    }
                    lines.push_back(current.substr(0, cut));
                    current = current.substr(cut);
                }
            }
            lines.push_back(trimRight(current));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> TextRasterizer::layoutLines(const std::string& text, const TextStyle& style) {
    TTF_Font* font = openFont(style.fontFile, fontPixelSize(style), 0);
    if (!font) return {};
    return wrap(font, text, style.maxLineWidth > 0.0f ? style.maxLineWidth : style.boxWidth);
}

Image TextRasterizer::render(const std::string& text, const TextStyle& style) {
    const int size = fontPixelSize(style);
    const int outline = std::max(0, style.outlineSize);
    TTF_Font* font = openFont(style.fontFile, size, 0);
    if (!font) return {};
    TTF_Font* outlined = outline > 0 ? openFont(style.fontFile, size, outline) : nullptr;
    std::vector<std::string> lines = text.empty() ? std::vector<std::string>{} : layoutLines(text, style);

    const int skip = TTF_FontLineSkip(font);
    int widest = 0;
    std::vector<int> widths;
    for (const std::string& line : lines) {
        widths.push_back(textWidth(font, line));
        widest = std::max(widest, widths.back());
    }
    const int blockWidth = lines.empty() ? 0 : widest + 2 * outline;
    const int blockHeight = lines.empty() ? 0 : static_cast<int>(lines.size()) * skip + 2 * outline;
    int width = style.boxWidth > 0.0f ? static_cast<int>(std::lround(style.boxWidth)) : blockWidth;
    int height = style.boxHeight > 0.0f ? static_cast<int>(std::lround(style.boxHeight)) : blockHeight;
    if (width <= 0 || height <= 0) return {};
    Image image(width, height);

    int top = 0;
    if (style.vAlign == TextVAlignment::CENTER) top = (height - blockHeight) / 2;
    else if (style.vAlign == TextVAlignment::BOTTOM) top = height - blockHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        int lineWidth = widths[i] + 2 * outline;
        int x = 0;
        if (style.hAlign == TextHAlignment::CENTER) x = (width - lineWidth) / 2;
        else if (style.hAlign == TextHAlignment::RIGHT) x = width - lineWidth;
        int y = top + static_cast<int>(i) * skip;
        if (outlined && style.outlineColor.a > 0) {
            const Color4B& oc = style.outlineColor;
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlined, lines[i].c_str(), SDL_Color{oc.r, oc.g, oc.b, 255})) {
                blendOver(image, s, x, y, oc.a);
                SDL_FreeSurface(s);
            }
        }
        const Color4B& tc = style.textColor;
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{tc.r, tc.g, tc.b, 255})) {
            blendOver(image, s, x + outline, y + outline, tc.a);
            SDL_FreeSurface(s);
        }
    }
    return image;
}

void TextRasterizer::closeFonts() {
    for (auto& entry : fonts) TTF_CloseFont(entry.second);
    fonts.clear();
    reportedFonts.clear();
}

}  // namespace engine
