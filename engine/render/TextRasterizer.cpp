/*
 * Lays out text and draws it with SDL_ttf into an Image. One layout step serves line listing,
 * measuring and drawing, so a measured size matches the drawn picture: it opens the label's fonts,
 * wraps the text and works out widths and line height. Each line is then split into runs of one
 * font, so characters the label's font lacks can come from another face. Opened fonts stay in a
 * map shared by all calls until closeFonts, while the fallback and preferred lists are read anew
 * for each font set.
 */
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
// Owns the opened fonts; a FontSet only borrows the pointers. Size and outline are part of the key
// because they belong to the SDL_ttf font object: one file at size 24, plain and with outline 2,
// takes two entries.
std::map<FontKey, TTF_Font*> fonts;
// Holds the name as given for files not found and the full path for files that would not open, so
// each is reported once until closeFonts.
std::set<std::string> reportedFonts;

std::vector<std::string>& fallbackFiles() {
    static std::vector<std::string> files = {"fonts/font_latin.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    return files;
}

std::vector<std::string>& preferredFiles() {
    static std::vector<std::string> files;
    return files;
}

// Starts SDL_ttf on first use and returns a font owned by the shared map, which the caller must
// not close. Null means the library, the file or the font was not available; report is false for
// optional faces, whose absence is no error.
TTF_Font* openFont(const std::string& file, int size, int outline, bool report) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) {
        if (report && reportedFonts.insert(file).second) {
            ResourceCheck::reportMissing("Label: no font file \"" + file + "\"");
        }
        return nullptr;
    }
    FontKey key{full, size, outline};
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(full.c_str(), size);
    if (!font) {
        if (report && reportedFonts.insert(full).second) {
            ResourceCheck::reportMissing("Label: cannot open font \"" + full + "\"");
        }
        return nullptr;
    }
    // The outline changes the font object itself, so it is set once, before the font is shared
    // through the map.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts[key] = font;
    return font;
}

// Characters that may not begin a line (closing marks, punctuation, small kana, the long-vowel
// mark) and ones that may not end it (opening marks): each stays with its neighbour.
bool noLineStart(uint32_t cp) {
    static const std::u32string marks =
        U"!),.:;?]}\u00BB\u2019\u201D\u203A\u2026\u2025\u203C\u2047\u2048\u2049"
        U"\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301B\u301C\u301E\u301F"
        U"\u3005\u303B\u309D\u309E\u30FB\u30FC\u30FD\u30FE"
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
        U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64\uFF70";
    // The range is the block of small katakana extensions, tested as a whole instead of being
    // listed.
    return marks.find(static_cast<char32_t>(cp)) != std::u32string::npos || (cp >= 0x31F0 && cp <= 0x31FF);
}

bool noLineEnd(uint32_t cp) {
    static const std::u32string marks =
        U"([{\u00AB\u2018\u201C\u2039\u3008\u300A\u300C\u300E\u3010\u3014\u3016"
        U"\u3018\u301A\u301D\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
    return marks.find(static_cast<char32_t>(cp)) != std::u32string::npos;
}

// Scripts written without spaces, which may break between any two characters. Korean is
// written with spaces and breaks only there, like Latin.
bool breaksAnywhere(uint32_t cp) {
    // U+2E80 begins the CJK radicals; Latin, Greek and Cyrillic lie below it. Everything above
    // outside the Hangul ranges counts, including emoji such as U+1F600.
    if (cp < 0x2E80) return false;
    const bool hangul =
        (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF);
    return !hangul;
}

// The label's font and its fallbacks at one size, plain and outlined.
struct FontSet {
    // The two lists run in parallel: one index names the same face in both. The outlined entry is
    // null when no outline is wanted or that variant did not open, so it needs a check before use.
    std::vector<TTF_Font*> plain;
    std::vector<TTF_Font*> outlined;
    size_t preferredFrom = 0;  // plain[preferredFrom...] are the preferred faces

    // Appends to the lists, so it is meant to run once on a fresh set. Only a missing primary font
    // makes it fail; fallback and preferred faces that do not open are left out.
    bool open(const TextStyle& style) {
        // Rounds to whole sizes and keeps at least 1: 23.5 becomes 24, and 0.3 becomes 1.
        int size = std::max(1, static_cast<int>(std::lround(style.fontSize)));
        int outline = std::max(0, style.outlineSize);
        TTF_Font* primary = openFont(style.fontFile, size, 0, true);
        if (!primary) return false;
        plain.push_back(primary);
        outlined.push_back(outline > 0 ? openFont(style.fontFile, size, outline, false) : nullptr);
        for (const std::string& file : fallbackFiles()) {
            if (TTF_Font* f = openFont(file, size, 0, false)) {
                plain.push_back(f);
                outlined.push_back(outline > 0 ? openFont(file, size, outline, false) : nullptr);
            }
        }
        // Taken after the primary font and the fallbacks, which splits the list in two. The
        // primary stays at index 0, which fontFor returns when nothing matches.
        preferredFrom = plain.size();
        for (const std::string& file : preferredFiles()) {
            if (TTF_Font* f = openFont(file, size, 0, false)) {
                plain.push_back(f);
                outlined.push_back(outline > 0 ? openFont(file, size, outline, false) : nullptr);
            }
        }
        return true;
    }
    // The first font that has the character (the primary one when none has it).
    // Ideographs and kana come from a preferred face first.
    [[nodiscard]] size_t fontFor(uint32_t cp) const {
        if (cp < 0x20) return 0;
        if (breaksAnywhere(cp)) {
            for (size_t i = preferredFrom; i < plain.size(); ++i) {
                if (TTF_GlyphIsProvided32(plain[i], cp)) return i;
            }
        }
        for (size_t i = 0; i < preferredFrom; ++i) {
            if (TTF_GlyphIsProvided32(plain[i], cp)) return i;
        }
        return 0;
    }
};

// Length in bytes of the UTF-8 character starting at s[i], and its code point.
size_t utf8Char(const std::string& s, size_t i, uint32_t* cp) {
    auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE3 shifted right by 4 is 14, so three
    // bytes. A stray or invalid byte counts as one character, so callers always move forward.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A character cut off by the end of the string is taken as a single byte, which keeps the loop
    // below within the text.
    if (i + n > s.size()) n = 1;
    uint32_t v = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    // Each following byte adds six bits: E3 81 82 starts as 3, becomes 0xC1 and ends as 0x3042.
    for (size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    *cp = v;
    return n;
}

struct Run {
    // Index into both lists of the FontSet the run was made with.
    size_t font;
    std::string text;
};

// Splits a line into runs of one font each; spaces stay with the run they are in.
std::vector<Run> runsOf(const FontSet& set, const std::string& line) {
    std::vector<Run> runs;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = 0;
        size_t n = utf8Char(line, i, &cp);
        // A space takes the font of the run before it, so "a b" stays one run even where another
        // face would be chosen for the space. A leading space has no run to join and is looked up
        // like other characters.
        size_t font = (cp == ' ' && !runs.empty()) ? runs.back().font : set.fontFor(cp);
        if (runs.empty() || runs.back().font != font) runs.push_back({font, std::string()});
        runs.back().text.append(line, i, n);
        i += n;
    }
    return runs;
}

// Adds up the plain width of each run, the same amounts by which render moves its pen; the outline
// is not included.
int lineWidth(const FontSet& set, const std::string& line) {
    int total = 0;
    for (const Run& run : runsOf(set, line)) {
        int w = 0, h = 0;
        TTF_SizeUTF8(set.plain[run.font], run.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

// Words, single spaces and single characters of scripts written without spaces; a mark that
// may not begin a line joins the token before it, one that may not end a line the token after,
// and a number the character after it.
std::vector<std::string> tokens(const std::string& paragraph) {
    // Joined together, the tokens give the paragraph back unchanged. "Hi, 60秒" becomes "Hi,", " "
    // and "60秒": the comma may not begin a line, the space stands alone, and the counter stays
    // with its number.
    std::vector<std::string> out;
    std::string word;
    uint32_t previous = ' ';
    for (size_t i = 0; i < paragraph.size();) {
        uint32_t cp = 0;
        size_t n = utf8Char(paragraph, i, &cp);
        std::string ch = paragraph.substr(i, n);
        i += n;
        const bool space = cp == ' ' || cp == '\t';
        const bool previousSpace = previous == ' ' || previous == '\t';
        bool breakBefore = space || previousSpace;
        // A number stays with the counter or unit written after it (60秒, 200ゴールド).
        const bool counter = previous >= '0' && previous <= '9' && breaksAnywhere(cp);
        if (!breakBefore && !noLineStart(cp) && !noLineEnd(previous) && !counter)
            breakBefore = breaksAnywhere(cp) || breaksAnywhere(previous);
        if (breakBefore) {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
        }
        word += ch;
        previous = cp;
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Each line break in the text ends a paragraph, and each paragraph gives at least one line, so
// blank lines keep their height. A width of zero or less turns wrapping off.
std::vector<std::string> wrap(const FontSet& set, const std::string& text, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Removes the carriage return of a "\r\n" line end, which would otherwise be measured and
        // drawn as a character.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth <= 0.0f) {
            lines.push_back(paragraph);
        } else {
            const int limit = static_cast<int>(std::floor(maxWidth));
            std::string current;
            for (const std::string& token : tokens(paragraph)) {
                std::string candidate = current + token;
                // Trailing spaces are left out of the measurement, so a word that just fits is not
                // pushed down by the space after it. They stay in current, since the next word may
                // still join the line.
                if (lineWidth(set, trimRight(candidate)) <= limit) {
                    current = std::move(candidate);
                    continue;
                }
                if (!trimRight(current).empty()) lines.push_back(trimRight(current));
                current = (token == " " || token == "\t") ? std::string() : token;
                // A word wider than the line breaks between characters.
                while (lineWidth(set, current) > limit) {
                    size_t cut = 0, i = 0;
                    while (i < current.size()) {
                        uint32_t cp = 0;
                        size_t n = utf8Char(current, i, &cp);
                        if (lineWidth(set, current.substr(0, i + n)) > limit) break;
                        i += n;
                        cut = i;
                    }
                    if (cut == 0) {  // not even one character fits: it gets a line of its own
                        uint32_t cp = 0;
                        cut = utf8Char(current, 0, &cp);
                    }
                    // At least one character is taken on each pass, so current shrinks and the
                    // loop ends: an empty string has width 0, and limit is not below 0.
                    lines.push_back(current.substr(0, cut));
                    current = current.substr(cut);
                }
            }
            // Whatever is left becomes the paragraph's last line, even when empty.
            lines.push_back(trimRight(current));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Draws a rendered run (straight alpha) over the image at (x, y), scaled by `alpha`.
void blendOver(Image& image, SDL_Surface* rendered, int x, int y, uint8_t alpha) {
    // This format puts the bytes in the order red, green, blue, alpha on every platform, which is
    // the order Image uses.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        // Rows and columns outside the image are skipped: text larger than its box gives positions
        // that are negative or past the edge.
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
                // Source-over for straight alpha, divided by the resulting alpha. A half-opaque
                // 200 over an opaque 100 gives 150; over a transparent pixel the source colour
                // stays 200, not darkened by what lies beneath. The division is valid because sa,
                // and so oa, is above zero here.
                float v = (s[c] * sa + d[c] * da * (1.0f - sa)) / oa;
                d[c] = static_cast<uint8_t>(std::lround(std::min(255.0f, v)));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

struct Layout {
    FontSet set;
    std::vector<std::string> lines;
    std::vector<int> widths;
    // All in pixels: skip is the distance from line to line and ascent the height of the common
    // baseline below a line's top. The block is the text with its outline; width and height are
    // those of the finished picture.
    int skip = 0, ascent = 0, outline = 0, blockWidth = 0, blockHeight = 0, width = 0, height = 0;
};

// Expects a fresh Layout, since it appends to the lists and only raises the maxima. False means
// the primary font could not be opened.
bool layout(const std::string& text, const TextStyle& style, Layout& out) {
    if (!out.set.open(style)) return false;
    out.outline = std::max(0, style.outlineSize);
    // maxLineWidth takes precedence over the box width; with neither set, only the text's own line
    // breaks count.
    if (!text.empty()) out.lines = wrap(out.set, text, style.maxLineWidth > 0.0f ? style.maxLineWidth : style.boxWidth);
    // Lines are as high as the tallest font used, all runs on one baseline.
    std::set<size_t> used{0};
    // The primary font is in the set from the start, so a text drawn wholly by fallbacks keeps at
    // least the label's own line height.
    for (const std::string& line : out.lines) {
        for (const Run& run : runsOf(out.set, line)) used.insert(run.font);
    }
    int descent = 0;
    for (size_t f : used) {
        out.ascent = std::max(out.ascent, TTF_FontAscent(out.set.plain[f]));
        // SDL_ttf gives the descent as a negative number below the baseline; -5 counts as 5 here.
        descent = std::max(descent, -TTF_FontDescent(out.set.plain[f]));
        out.skip = std::max(out.skip, TTF_FontLineSkip(out.set.plain[f]));
    }
    // Ascent and descent may come from different fonts. With 20 from one and 6 from another, lines
    // need 26 pixels even if each font alone asks for 25.
    out.skip = std::max(out.skip, out.ascent + descent);
    int widest = 0;
    for (const std::string& line : out.lines) {
        out.widths.push_back(lineWidth(out.set, line));
        widest = std::max(widest, out.widths.back());
    }
    out.blockWidth = out.lines.empty() ? 0 : widest + 2 * out.outline;
    out.blockHeight = out.lines.empty() ? 0 : static_cast<int>(out.lines.size()) * out.skip + 2 * out.outline;
    // A positive box size fixes the picture's size whatever the text needs; otherwise the picture
    // fits the text. Each axis is decided on its own.
    out.width = style.boxWidth > 0.0f ? static_cast<int>(std::lround(style.boxWidth)) : out.blockWidth;
    out.height = style.boxHeight > 0.0f ? static_cast<int>(std::lround(style.boxHeight)) : out.blockHeight;
    return true;
}

}  // namespace

std::vector<std::string> TextRasterizer::layoutLines(const std::string& text, const TextStyle& style) {
    Layout l;
    if (!layout(text, style, l)) return {};
    return l.lines;
}

Size TextRasterizer::measure(const std::string& text, const TextStyle& style) {
    Layout l;
    if (!layout(text, style, l)) return Size::ZERO;
    return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

Image TextRasterizer::render(const std::string& text, const TextStyle& style) {
    Layout l;
    // A missing primary font, or empty text without a box, gives an empty image.
    if (!layout(text, style, l) || l.width <= 0 || l.height <= 0) return {};
    Image image(l.width, l.height);
    const int outline = l.outline;
    int top = 0;
    // The offset is negative when the text is higher than its box: a block of 60 centred in 40
    // starts at -10 and loses 10 pixels at each end.
    if (style.vAlign == TextVAlignment::CENTER)
        top = (l.height - l.blockHeight) / 2;
    else if (style.vAlign == TextVAlignment::BOTTOM)
        top = l.height - l.blockHeight;
    const Color4B& tc = style.textColor;
    const Color4B& oc = style.outlineColor;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (l.lines[i].empty()) continue;
        // Hides the function of the same name; this is the stored width plus the outline on both
        // sides, so that alignment places the outlined text.
        int lineWidth = l.widths[i] + 2 * outline;
        int x = 0;
        if (style.hAlign == TextHAlignment::CENTER)
            x = (l.width - lineWidth) / 2;
        else if (style.hAlign == TextHAlignment::RIGHT)
            x = l.width - lineWidth;
        int y = top + static_cast<int>(i) * l.skip;
        for (const Run& run : runsOf(l.set, l.lines[i])) {
            TTF_Font* font = l.set.plain[run.font];
            // Lowers fonts with a smaller ascent onto the common baseline: with a line ascent of
            // 20, a font of ascent 16 starts 4 pixels down.
            int runY = y + l.ascent - TTF_FontAscent(font);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
            bool blank = run.text.find_first_not_of(' ') == std::string::npos;
            // The outline is drawn before the text so that the letters lie on top of it. Both are
            // rendered opaque and their alpha is applied in blendOver, so it counts once.
            if (!blank && outline > 0 && oc.a > 0 && l.set.outlined[run.font]) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(l.set.outlined[run.font], run.text.c_str(),
                                                            SDL_Color{oc.r, oc.g, oc.b, 255})) {
                    blendOver(image, s, x, runY, oc.a);
                    SDL_FreeSurface(s);
                }
            }
            if (!blank) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{tc.r, tc.g, tc.b, 255})) {
                    // The outlined picture reaches out by the outline width on each side, so the
                    // plain letters move in by that amount to sit in its middle.
                    blendOver(image, s, x + outline, runY + outline, tc.a);
                    SDL_FreeSurface(s);
                }
            }
            // Runs of spaces are not drawn but still move the pen on, by the plain width that
            // lineWidth counted.
            x += w;
        }
    }
    return image;
}

// Lists each character that no opened face provides once, in order of first appearance, leaving
// out control characters. The list is also empty when the primary font cannot be opened.
std::vector<uint32_t> TextRasterizer::missingCharacters(const std::string& text, const TextStyle& style) {
    FontSet set;
    if (!set.open(style)) return {};
    std::vector<uint32_t> missing;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        i += utf8Char(text, i, &cp);
        if (cp < 0x20 || std::find(missing.begin(), missing.end(), cp) != missing.end()) continue;
        const bool drawn = std::any_of(set.plain.begin(), set.plain.end(),
                                       [cp](TTF_Font* f) { return TTF_GlyphIsProvided32(f, cp) != 0; });
        if (!drawn) missing.push_back(cp);
    }
    return missing;
}

// Replaces the whole list, built-in defaults included. Fonts already open stay in the shared map,
// and the next font set opened uses the new list.
void TextRasterizer::setFallbackFonts(const std::vector<std::string>& files) { fallbackFiles() = files; }

void TextRasterizer::setPreferredFonts(const std::vector<std::string>& files) { preferredFiles() = files; }

// Must run while SDL_ttf is still initialised. Pointers taken from the map earlier are invalid
// afterwards; font sets live only within one call, so none is left holding them. Font problems can
// then be reported anew.
void TextRasterizer::closeFonts() {
    for (auto& entry : fonts) TTF_CloseFont(entry.second);
    fonts.clear();
    reportedFonts.clear();
}

}  // namespace engine
