// The README's options table and the game's --help name the same options with the same
// choices, so neither can drift from the other.
#include "tests/support/GameCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using Choices = std::set<std::string>;
using Options = std::map<std::string, Choices>;

std::string gameHelp() {
    const testsupport::GameRun run = testsupport::runGameCommand("--help", true);
    return run.exitCode == 0 ? run.output : "";
}

Choices split(const std::string& text, const std::string& separator) {
    Choices parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.insert(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + separator.size();
    }
}

// "  --speed TEXT:{max,1}  ..." -> --speed: {max, 1}; options without a fixed set: no choices.
Options fromHelp(const std::string& help) {
    Options options;
    const std::regex entry(R"(^  (?:-\w,)?(--[a-z-]+)(?: \S*?\{([^}]*)\})?)");
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, entry) || m[1] == "--help") continue;
        options[m[1]] = m[2].matched ? split(m[2], ",") : Choices{};
    }
    return options;
}

// "| `--speed max\|1` | ..." -> --speed: {max, 1}; "`--window WxH`, `--fullscreen`": both,
// without choices (a single upper-case or free word is a value, not a choice).
Options fromReadme(const std::string& readme) {
    Options options;
    const std::regex code("`(--[a-z-]+)(?: ([^`]*))?`");
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `--", 0) != 0) continue;
        const std::string cell = line.substr(1, line.find(" | ") - 1);
        for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it) {
            const std::string value = (*it)[2];
            options[(*it)[1]] = value.find("\\|") != std::string::npos ? split(value, "\\|") : Choices{};
        }
    }
    return options;
}

std::string describe(const Options& options) {
    std::string text;
    for (const auto& [name, choices] : options) {
        text += name;
        for (const std::string& c : choices) text += " " + c;
        text += "\n";
    }
    return text;
}

TEST(OptionsTable, TheReadmeAndTheHelpNameTheSameOptionsAndChoices) {
    const std::string help = gameHelp();
    ASSERT_FALSE(help.empty()) << "--help failed";
    std::ifstream in(std::string(FOWLNET_SOURCE_DIR) + "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Options helped = fromHelp(help);
    const Options documented = fromReadme(readme);
    ASSERT_GT(helped.size(), 10u) << help;
    EXPECT_EQ(describe(documented), describe(helped)) << "README options table (left) against --help (right)";
}

}  // namespace
