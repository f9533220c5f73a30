#include "ccgamelibs/QMTools.h"

#include "engine/base/Clock.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <vector>

namespace {

// Must stay outside 0 to 63, the values that real symbols have.
constexpr int NOT_IN_ALPHABET = -1;

std::array<int, 256> buildReverseAlphabet() {
    std::array<int, 256> reverse{};
    reverse.fill(NOT_IN_ALPHABET);
    for (int i = 0; i < 64; ++i) reverse[static_cast<unsigned char>(QMTools::ALPHABET[i])] = i;
    return reverse;
}

const std::array<int, 256>& reverseAlphabet() {
    static const std::array<int, 256> table = buildReverseAlphabet();
    return table;
}

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding resumes at the next byte.
std::wstring widen(const char* text) {
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned c = *p;
        // The top bits of the lead byte give the number of continuation bytes: 0xE4 >> 4 is 14, so
        // two follow. A stray continuation byte matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(L'\uFFFD');
            ++p;
            continue;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes.
        unsigned cp = extra == 0 ? c : c & (0x3Fu >> extra);
        int i = 1;
        for (; i <= extra; ++i) {
            // The terminating zero fails this test too, so a sequence cut short never reads past
            // the end.
            if ((p[i] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        static constexpr unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        // Rejects sequences cut short, overlong forms, surrogates and values above U+10FFFF. The
        // bytes C0 80 decode to 0, below the two-byte minimum of 0x80, and end up as two U+FFFD.
        if (i <= extra || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(L'\uFFFD');
            ++p;
            continue;
        }
        // Relies on a 32-bit wchar_t, so that a code point above U+FFFF fits in one element.
        out.push_back(static_cast<wchar_t>(cp));
        p += extra + 1;
    }
    return out;
}

// Writes one code point in one to four bytes, with U+FFFD in place of surrogates and values out of
// range. U+4E2D becomes E4 B8 AD.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The wide printf converts "%s" arguments with the thread's locale; a UTF-8 one is used for the
// call so that narrow UTF-8 arguments read right whatever the process locale is.
locale_t utf8Locale() {
    // Created once and kept for the life of the process. When neither name exists it is null, and
    // formatting then runs in the thread's current locale.
    static locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return locale;
}

bool allDigits(const std::string& s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string QMTools::qmEncodeData(const char* bytes, int len) {
    std::string out;
    if (!bytes || len <= 0) return out;
    out.reserve(static_cast<size_t>((len + 2) / 3) * 4);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    int i = 0;
    for (; i + 3 <= len; i += 3) {
        // Three bytes are regrouped as four 6-bit indexes: 1, 2, 3 give 0, 16, 8, 3.
        unsigned b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
        out.push_back(ALPHABET[b0 >> 2]);
        out.push_back(ALPHABET[((b0 & 3) << 4) | (b1 >> 4)]);
        out.push_back(ALPHABET[((b1 & 15) << 2) | (b2 >> 6)]);
        out.push_back(ALPHABET[b2 & 63]);
    }
    int rest = len - i;
    // One leftover byte gives two symbols and "==", two give three symbols and "=", so the length
    // is always a multiple of four.
    if (rest > 0) {
        unsigned b0 = in[i], b1 = rest > 1 ? in[i + 1] : 0;
        out.push_back(ALPHABET[b0 >> 2]);
        out.push_back(ALPHABET[((b0 & 3) << 4) | (b1 >> 4)]);
        out.push_back(rest > 1 ? ALPHABET[(b1 & 15) << 2] : '=');
        out.push_back('=');
    }
    return out;
}

std::string QMTools::qmDecodeData(std::string text) {
    const auto& reverse = reverseAlphabet();
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    int group[4];
    int k = 0;
    for (char ch : text) {
        // The cast keeps bytes above 127 from becoming negative indexes.
        int v = reverse[static_cast<unsigned char>(ch)];
        if (v == NOT_IN_ALPHABET) break;  // "=" is not in the alphabet either
        group[k++] = v;
        if (k == 4) {
            // Reverses the encoder's regrouping: indexes 0, 16, 8, 3 give back 1, 2, 3.
            out.push_back(static_cast<char>((group[0] << 2) | ((group[1] & 0x30) >> 4)));
            out.push_back(static_cast<char>(((group[1] & 15) << 4) | ((group[2] & 0x3C) >> 2)));
            out.push_back(static_cast<char>(((group[2] & 3) << 6) | group[3]));
            k = 0;
        }
    }
    if (k > 0) {
        // A partial group of k symbols holds k - 1 whole bytes: two give one and three give two. A
        // lone symbol has only six bits and adds nothing.
        for (int j = k; j < 4; ++j) group[j] = 0;
        char bytes[3] = {static_cast<char>((group[0] << 2) | ((group[1] & 0x30) >> 4)),
                         static_cast<char>(((group[1] & 15) << 4) | ((group[2] & 0x3C) >> 2)),
                         static_cast<char>(((group[2] & 3) << 6) | group[3])};
        out.append(bytes, static_cast<size_t>(k - 1));
    }
    return out;
}

std::string QMTools::qmIntToStr(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

std::string QMTools::getFormattedString(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string result = getFormattedStringV(fmt, args);
    va_end(args);
    return result;
}

std::string QMTools::getFormattedStringV(const char* fmt, va_list args) {
    if (!fmt) return {};
    std::wstring wideFormat = widen(fmt);

#ifdef __EMSCRIPTEN__
    // This C library's wide stream drops every conversion, so the text goes into a buffer that
    // grows until the whole output fits (a negative answer also means "too small").
    std::vector<wchar_t> wide(256);
    int written = -1;
    locale_t previous = static_cast<locale_t>(nullptr);
    if (locale_t utf8 = utf8Locale()) previous = uselocale(utf8);
    for (;;) {
        va_list attempt;
        va_copy(attempt, args);
        written = std::vswprintf(wide.data(), wide.size(), wideFormat.c_str(), attempt);
        va_end(attempt);
        if (written >= 0 || wide.size() >= (size_t{1} << 22)) break;
        wide.resize(wide.size() * 2);
    }
    if (previous) uselocale(previous);
    wchar_t* buffer = nullptr;
    const size_t size = written >= 0 ? static_cast<size_t>(written) : 0;
    if (written >= 0) {
        buffer = static_cast<wchar_t*>(std::malloc((size + 1) * sizeof(wchar_t)));
        if (!buffer) return {};
        std::wmemcpy(buffer, wide.data(), size + 1);
    }
#else
    // A growing wide stream, so no output is lost before it is cut to the limit below.
    wchar_t* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_wmemstream(&buffer, &size);
    if (!stream) return {};
    locale_t previous = static_cast<locale_t>(nullptr);
    if (locale_t utf8 = utf8Locale()) previous = uselocale(utf8);
    int written = std::vfwprintf(stream, wideFormat.c_str(), args);
    if (previous) uselocale(previous);
    std::fclose(stream);
#endif

    std::string out;
    if (written >= 0) {
        size_t characters = 0;
        for (size_t i = 0; i < size && characters < FORMATTED_LIMIT; ++i, ++characters) {
            size_t before = out.size();
            appendUtf8(out, static_cast<unsigned>(buffer[i]));
            if (out.size() > FORMATTED_LIMIT) {
                out.resize(before);
                break;
            }
        }
    }
    std::free(buffer);
    return out;
}

int64_t QMTools::qmGetMillisecond() {
    int64_t micros = engine::Clock::getInstance()->nowMicros();
    // Whole seconds and the remainder are converted separately, then truncated: 1234567
    // microseconds give 1000 + 234.567, so 1234.
    double seconds = static_cast<double>(micros / 1000000);
    double fraction = static_cast<double>(micros % 1000000);
    return static_cast<int64_t>(seconds * 1000.0 + fraction * 0.001);
}

// Empty pieces at the start or in the middle are kept: "a..b" split at "." gives "a", "", "b",
// while "a." gives only "a". An empty separator returns the whole text as one piece.
std::vector<std::string> QMTools::qmSplit(std::string str, std::string sep) {
    std::vector<std::string> pieces;
    if (str.empty() || sep.empty()) {
        if (!str.empty()) pieces.push_back(str);
        return pieces;
    }
    size_t start = 0;
    size_t found = str.find(sep, start);
    while (found != std::string::npos) {
        pieces.push_back(str.substr(start, found - start));
        start = found + sep.size();
        if (start >= str.size()) return pieces;
        found = str.find(sep, start);
    }
    pieces.push_back(str.substr(start));
    return pieces;
}

bool QMTools::qmIsAllNum(std::string str) { return allDigits(str); }

std::string QMTools::parseFileNameFromUrl(std::string url) {
    size_t slash = url.rfind('/');
    if (slash == std::string::npos) return {};
    return url.substr(slash);
}

// Minutes are not carried into hours: 3725 gives "62:05".
std::string QMTools::secondToStr(int secs) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", secs / 60, secs % 60);
    return buffer;
}

// Shows seconds and hundredths, not minutes and seconds: 65430 gives 65'43''.
std::string QMTools::qmGetTimeString(int ms) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2d'%.2d''", ms / 1000, (ms % 1000) / 10);
    return buffer;
}

int QMTools::qmGetStrLen(const char* text) {
    if (!text) return 0;
    int count = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if ((*p & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Meant for ASCII mixed with three-byte characters, since any byte above 0x81 moves the walk on by
// three. One letter and two Chinese characters give 1 + 2 + 2 = 5.
int QMTools::qmGetCHStrLen(const char* text) {
    if (!text) return 0;
    int width = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (*p > 0x81) {
            width += 2;
            // A three-byte character; a text cut short ends the walk at its terminator.
            for (int i = 0; i < 3 && *p; ++i) ++p;
        } else {
            if ((*p & 0xC0) != 0x80) ++width;
            ++p;
        }
    }
    return width;
}

float QMTools::getRotateAngle(const engine::Vec2& from, const engine::Vec2& to) {
    engine::Vec2 d = to - from;
    float length = d.length();
    if (length == 0.0f) return 0.0f;  // no direction: treated as straight up
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    float cosine = std::fmax(-1.0f, std::fmin(1.0f, d.y / length));
    float degrees = std::acos(cosine) * 57.29578f;
    // acos gives only 0 to 180, so the side comes from d.x: a direction of (1, 0) gives 90, (-1,
    // 0) gives -90 and (0, -1) gives 180.
    return d.x < 0.0f ? -degrees : degrees;
}

// Compares pieces as numbers from the left, and the first difference decides: "1.9" is older than
// "1.10" because 9 < 10. An empty version on either side never counts as expired.
bool QMTools::isCurVersionExpire(std::string cur, std::string latest) {
    if (cur.empty() || latest.empty()) return false;
    std::vector<std::string> a = qmSplit(cur, ".");
    std::vector<std::string> b = qmSplit(latest, ".");
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // A position where either piece is not numeric is passed over, leaving the decision to
        // later ones.
        if (!allDigits(a[i]) || !allDigits(b[i])) continue;
        int x = std::atoi(a[i].c_str());
        int y = std::atoi(b[i].c_str());
        if (x != y) return x < y;
    }
    // With no difference found, the version with fewer pieces is older, so "1.2" counts as older
    // than "1.2.0".
    return a.size() < b.size();
}

bool QMTools::qmCheckCollision(float minX1, float maxX1, float minY1, float maxY1, float minX2, float maxX2,
                               float minY2, float maxY2) {
    return minX1 < maxX2 && maxX1 > minX2 && minY1 < maxY2 && maxY1 > minY2;
}
