#pragma once

#include "ccgamelibs/QMTools.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace stringlists {

// One letter per argument the caller passes, in order: d = int, s = UTF-8 string.
struct TextUse {
    std::string name;
    std::string args;
};

// Every text name the game looks up, with the arguments its caller formats it with.
std::vector<TextUse> textUses();

// The argument kinds a printf format consumes, one letter each as in TextUse; "?" marks a
// conversion this game never passes (a positional, wide, floating or unknown one).
std::string conversions(const std::string& format);

// The text manager's line-break rule: every backslash becomes a line feed.
std::string resolveBreaks(std::string text);

// Formats with `format` (a callable taking a printf format and its arguments) and the largest
// values the callers pass, so length checks see the worst case; textArg fills a "%s".
template <typename Format>
std::string formatWorstCase(Format&& format, const std::string& text, const std::string& args,
                            const std::string& textArg) {
    const char* f = text.c_str();
    const char* s = textArg.c_str();
    if (args.empty()) return format("%s", f);
    if (args == "d") return format(f, 150000);
    if (args == "dd") return format(f, 365, 500);
    if (args == "s") return format(f, s);
    if (args == "dddd") return format(f, 0, 5, 0, 6);
    if (args == "dddddddd") return format(f, 300, 300, 400, 10000, 10, 0, 10, 0);
    if (args == "ddddddd") return format(f, 10, 400, 10000, 10, 0, 10, 0);
    return {};
}

// The C library's printf into a large buffer: the untruncated reference result.
struct PlainFormat {
    template <typename... Args>
    std::string operator()(const char* f, Args... args) const {
        char out[2048];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        const int n = std::snprintf(out, sizeof out, f, args...);
#pragma GCC diagnostic pop
        return n < 0 ? std::string() : std::string(out, static_cast<size_t>(n));
    }
};

// The game's formatter (wide printf, at most 255 bytes), as the screens call it.
struct GameFormat {
    template <typename... Args>
    std::string operator()(const char* f, Args... args) const {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        return QMTools::getFormattedString(f, args...);
#pragma GCC diagnostic pop
    }
};

// The string list of a language ("en", "zh") as written in the source tree: name -> text.
std::map<std::string, std::string> loadTexts(const std::string& language,
                                             std::vector<std::string>* nonStrings = nullptr);

}  // namespace stringlists
