#pragma once

#include "engine/base/Vec2.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// General helpers of the library: the save-text encoder, formatting, splitting, the game's
// millisecond clock and a little geometry. Stateless apart from the encoder alphabet.
class QMTools {
public:
    // The encoder's 64 symbols: a fixed permutation of the base64 set. Saved records depend on
    // this exact order; it must never change.
    static constexpr const char* ALPHABET = "pkceEK+8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT/sOBV73wtXJzQr";

    // Base64 layout (RFC 4648 bit order, "=" padding) over the library alphabet.
    static std::string qmEncodeData(const char* bytes, int len);
    // Inverse of qmEncodeData; stops at the first "=" or foreign character. May hold zero bytes.
    static std::string qmDecodeData(std::string text);

    static std::string qmIntToStr(int value);

    // printf-style formatting where widths and precisions count characters, not bytes ("%s"
    // takes UTF-8). The result is cut to 255 characters and 255 bytes, at a character boundary.
    [[gnu::format(printf, 1, 2)]] static std::string getFormattedString(const char* fmt, ...);
    static std::string getFormattedStringV(const char* fmt, va_list args);
    static constexpr size_t FORMATTED_LIMIT = 255;

    // Milliseconds since 1970 from the engine clock (manual in tests and fast runs).
    static int64_t qmGetMillisecond();

    // Pieces between separators; no trailing empty piece. `sep` must not be empty.
    static std::vector<std::string> qmSplit(std::string str, std::string sep);
    // True when every character is a decimal digit (so also for "").
    static bool qmIsAllNum(std::string str);
    // From the last "/" to the end, slash included; "" when there is no "/".
    static std::string parseFileNameFromUrl(std::string url);

    static std::string secondToStr(int secs);
    static std::string qmGetTimeString(int ms);
    // UTF-8 characters (bytes that are not continuation bytes).
    static int qmGetStrLen(const char* text);
    // Display width: three-byte (Chinese) characters count 2, others 1.
    static int qmGetCHStrLen(const char* text);

    // Degrees from straight up to the direction from -> to; positive to the right.
    static float getRotateAngle(const engine::Vec2& from, const engine::Vec2& to);
    // True when `cur` is older than `latest` (dotted numeric versions).
    static bool isCurVersionExpire(std::string cur, std::string latest);
    // Strict overlap of two boxes given as minX, maxX, minY, maxY each.
    static bool qmCheckCollision(float minX1, float maxX1, float minY1, float maxY1, float minX2, float maxX2,
                                 float minY2, float maxY2);
};
