// The localized string lists: every name the screens look up exists in every language, and
// every text that is formatted holds exactly the printf conversions its caller passes.

#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One letter per argument the caller passes, in order: d = int, s = UTF-8 string.
struct TextUse {
    std::string name;
    std::string args;
};

std::vector<TextUse> indexed(const std::string& prefix, int first, int last, const std::string& args = "") {
    std::vector<TextUse> uses;
    for (int i = first; i <= last; ++i) uses.push_back({prefix + std::to_string(i), args});
    return uses;
}

std::vector<TextUse> textUses() {
    std::vector<TextUse> uses = {
        {"loading", ""},
        {"prompt_1", ""},
        {"prompt_2", ""},
        {"info_ad_award", "d"},          // the reward, 100
        {"extra_reward_info", "d"},      // the amount from the configuration server
        {"continue_log_info", "dd"},     // days in a row, gold
        {"rate_info", ""},
        {"rate_success_info", ""},
        {"level_up_info", "d"},          // the new level
        {"level_up_new_map", "s"},       // the map's name text
        {"task_lab", ""},
        {"task_new_lab", ""},
        {"task_next_lab", "dddd"},       // countdown minutes, seconds, then 0 and 6
        {"task_completed_info", ""},
        {"task_failed_lab", ""},
        {"task_hunt_birds", "dddddddd"}, // caught, required, gold, exp, used m:s, allowed m:s
        {"task_continue_game", "ddddddd"},  // minutes, gold, exp, used m:s, required m:s
        {"help_tips_touch_next", ""},
        {"help_tips_fire", ""},
        {"help_tips_end", ""},
    };
    for (auto group : {indexed("level_title_", 0, 99 / 8), indexed("map_name_", 0, 1), indexed("map_info_", 0, 2),
                       indexed("achieve_", 0, 33), indexed("achieve_info_", 0, 33), indexed("help_label_", 0, 16),
                       indexed("weapon_name_", 0, 4), indexed("weapon_info_", 0, 4), indexed("prop_name_", 0, 4),
                       indexed("prop_info_", 0, 4)})
        uses.insert(uses.end(), group.begin(), group.end());
    return uses;
}

// The argument kinds a printf format consumes, one letter each as in TextUse; "?" marks a
// conversion this game never passes (a positional, wide, floating or unknown one).
std::string conversions(const std::string& format) {
    std::string kinds;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::string("-+ #0'").find(format[i]) != std::string::npos) ++i;
        auto field = [&] {
            if (i < format.size() && format[i] == '*') {
                kinds += 'd';
                ++i;
            }
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        };
        field();
        if (i < format.size() && format[i] == '$') return kinds + "?";
        if (i < format.size() && format[i] == '.') {
            ++i;
            field();
        }
        if (i >= format.size()) return kinds + "?";
        switch (format[i]) {
            case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': kinds += 'd'; break;
            case 's': kinds += 's'; break;
            default: kinds += '?';
        }
    }
    return kinds;
}

std::string resolveBreaks(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '\n';
    return text;
}

// Formats with the largest values the callers pass, so the length check sees the worst case.
std::string formatWorstCase(const std::string& format, const std::string& args, const std::string& textArg) {
    char out[1024];
    const char* f = format.c_str();
    const char* s = textArg.c_str();
    int n = -1;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (args.empty()) n = std::snprintf(out, sizeof out, "%s", f);
    else if (args == "d") n = std::snprintf(out, sizeof out, f, 150000);
    else if (args == "dd") n = std::snprintf(out, sizeof out, f, 365, 500);
    else if (args == "s") n = std::snprintf(out, sizeof out, f, s);
    else if (args == "dddd") n = std::snprintf(out, sizeof out, f, 0, 5, 0, 6);
    else if (args == "dddddddd") n = std::snprintf(out, sizeof out, f, 300, 300, 400, 10000, 10, 0, 10, 0);
    else if (args == "ddddddd") n = std::snprintf(out, sizeof out, f, 10, 400, 10000, 10, 0, 10, 0);
#pragma GCC diagnostic pop
    return n < 0 ? std::string() : std::string(out, static_cast<size_t>(n));
}

class StringListsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const std::string path = std::string(FOWLNET_SOURCE_DIR) + "/assets/strings/qmgameinfo_" + GetParam() + ".plist";
        for (const auto& [name, value] : engine::FileUtils::getInstance()->getDictFromPlistFile(path)) {
            if (const std::string* text = value.asString()) texts[name] = *text;
            else nonStrings.push_back(name);
        }
        ASSERT_FALSE(texts.empty()) << path;
    }

    std::map<std::string, std::string> texts;
    std::vector<std::string> nonStrings;
};

TEST_P(StringListsTest, EveryTextTheGameUsesExistsWithExactlyItsPlaceholders) {
    EXPECT_TRUE(nonStrings.empty()) << nonStrings.front();
    for (const TextUse& use : textUses()) {
        const auto it = texts.find(use.name);
        ASSERT_NE(it, texts.end()) << use.name;
        EXPECT_FALSE(it->second.empty()) << use.name;
        EXPECT_EQ(conversions(it->second), use.args) << use.name << ": " << it->second;
        if (use.args.empty()) {
            EXPECT_EQ(it->second.find('%'), std::string::npos) << use.name;
        }
    }
}

TEST_P(StringListsTest, NoTextTheGameNeverAsksFor) {
    std::map<std::string, bool> known;
    for (const TextUse& use : textUses()) known[use.name] = true;
    for (const auto& [name, text] : texts) EXPECT_TRUE(known.count(name)) << name;
}

// The formatter keeps at most 255 bytes; a longer result would be cut mid-sentence.
TEST_P(StringListsTest, FormattedTextsFitTheFormatterWithTheLargestArguments) {
    const std::string mapName = resolveBreaks(texts["map_name_1"]);
    for (const TextUse& use : textUses()) {
        if (conversions(texts[use.name]) != use.args) continue;  // reported by the placeholder test
        const std::string formatted = formatWorstCase(resolveBreaks(texts[use.name]), use.args, mapName);
        EXPECT_FALSE(formatted.empty()) << use.name;
        EXPECT_LE(formatted.size(), 255u) << use.name;
        EXPECT_EQ(formatted.find('%'), std::string::npos) << use.name << ": " << formatted;
    }
    // The level-up message with a new map is the level text followed directly by the map text.
    const std::string levelUp = formatWorstCase(resolveBreaks(texts["level_up_info"]), "d", "");
    const std::string newMap = formatWorstCase(resolveBreaks(texts["level_up_new_map"]), "s", mapName);
    EXPECT_LE((levelUp + newMap).size(), 255u);
    EXPECT_NE(newMap.find(mapName), std::string::npos);
    EXPECT_EQ(newMap.front(), '\n') << "the new-map line should start on its own line";
}

TEST_P(StringListsTest, EveryLevelHasATitle) {
    for (int level = 1; level <= 99; ++level)
        EXPECT_FALSE(texts["level_title_" + std::to_string(level / 8)].empty()) << level;
}

INSTANTIATE_TEST_SUITE_P(Languages, StringListsTest, ::testing::Values("en", "zh"));

TEST(StringLists, ChineseListTranslatesEveryText) {
    auto* files = engine::FileUtils::getInstance();
    const std::string dir = std::string(FOWLNET_SOURCE_DIR) + "/assets/strings/";
    const engine::PlistDict en = files->getDictFromPlistFile(dir + "qmgameinfo_en.plist");
    const engine::PlistDict zh = files->getDictFromPlistFile(dir + "qmgameinfo_zh.plist");
    ASSERT_EQ(en.size(), zh.size());
    for (const auto& [name, value] : en) {
        const auto it = zh.find(name);
        ASSERT_NE(it, zh.end()) << name;
        ASSERT_TRUE(value.asString() && it->second.asString()) << name;
        EXPECT_NE(*value.asString(), *it->second.asString()) << name << " is not translated";
    }
}

TEST(StringLists, ConversionParserReadsFlagsWidthsAndLiterals) {
    EXPECT_EQ(conversions("%d%%%s"), "ds");
    EXPECT_EQ(conversions("%02d:%-3i %5.2s"), "dds");
    EXPECT_EQ(conversions("%*d"), "dd");
    EXPECT_EQ(conversions("100%% sure"), "");
    EXPECT_EQ(conversions("%f"), "?");
    EXPECT_EQ(conversions("%1$d"), "?");
    EXPECT_EQ(conversions("%ls"), "?");
    EXPECT_EQ(conversions("trailing %"), "?");
}

}  // namespace
