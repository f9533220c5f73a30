#pragma once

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

// Formats with the largest values the callers pass, so length checks see the worst case.
std::string formatWorstCase(const std::string& format, const std::string& args, const std::string& textArg);

// The string list of a language ("en", "zh") as written in the source tree: name -> text.
std::map<std::string, std::string> loadTexts(const std::string& language, std::vector<std::string>* nonStrings = nullptr);

}  // namespace stringlists
