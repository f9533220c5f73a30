// The localized string lists: every name the screens look up exists in every language, and
// every text that is formatted holds exactly the printf conversions its caller passes.

#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "engine/app/Application.h"
#include "engine/io/FileUtils.h"
#include "tests/strings/TextUses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace stringlists;

class StringListsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        texts = loadTexts(GetParam(), &nonStrings);
        ASSERT_FALSE(texts.empty()) << GetParam();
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

// The game's formatter keeps at most 255 bytes and widens the format and "%s" arguments; with
// the largest arguments every result must come out whole and equal to the plain printf result.
TEST_P(StringListsTest, GameFormatterGivesEveryTextWholeWithTheLargestArguments) {
    const std::string mapName = resolveBreaks(texts["map_name_1"]);
    for (const TextUse& use : textUses()) {
        const std::string text = resolveBreaks(texts[use.name]);
        if (conversions(text) != use.args) continue;  // reported by the placeholder test
        const std::string reference = formatWorstCase(PlainFormat(), text, use.args, mapName);
        EXPECT_FALSE(reference.empty()) << use.name;
        EXPECT_LE(reference.size(), 255u) << use.name;
        EXPECT_EQ(formatWorstCase(GameFormat(), text, use.args, mapName), reference) << use.name;
        EXPECT_EQ(reference.find('%'), std::string::npos) << use.name << ": " << reference;
    }
    // The level-up message with a new map is the level text followed directly by the map text.
    const std::string levelUp = formatWorstCase(GameFormat(), resolveBreaks(texts["level_up_info"]), "d", "");
    const std::string newMap = formatWorstCase(GameFormat(), resolveBreaks(texts["level_up_new_map"]), "s", mapName);
    const std::string both = QMTools::getFormattedString("%s%s", levelUp.c_str(), newMap.c_str());
    EXPECT_EQ(both, levelUp + newMap);
    EXPECT_NE(newMap.find(mapName), std::string::npos);
    EXPECT_EQ(newMap.front(), '\n') << "the new-map line should start on its own line";
}

TEST_P(StringListsTest, EveryLevelHasATitle) {
    for (int level = 1; level <= 99; ++level)
        EXPECT_FALSE(texts["level_title_" + std::to_string(level / 8)].empty()) << level;
}

// The game, started in the language, shows that language's list as shipped in its resources.
TEST_P(StringListsTest, GameInThisLanguageShowsThisList) {
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setSearchPaths({FOWLNET_RESOURCES});
    engine::Application::getInstance()->setLanguageOverride(GetParam());
    QMTextManager::releaseInstance();
    for (const auto& [name, text] : texts)
        EXPECT_EQ(QMTextManager::getInstance()->getStringByName(name.c_str()), resolveBreaks(text)) << name;
    engine::Application::getInstance()->setLanguageOverride("");
    QMTextManager::releaseInstance();
    files->setSearchPaths(savedPaths);
}

// Without --lang the locale chooses the list: LC_ALL, then LC_MESSAGES, then LANG.
TEST(StringLists, LocaleVariablesChooseTheList) {
    struct Env {
        const char* name;
        std::string saved;
        bool had;
    };
    std::vector<Env> envs;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        envs.push_back({name, value ? value : "", value != nullptr});
    }
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setSearchPaths({FOWLNET_RESOURCES});
    engine::Application::getInstance()->setLanguageOverride("");
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* list;
    };
    const Case cases[] = {
        {"", "", "fr_FR.UTF-8", "qmgameinfo_fr.plist"},
        {"", "", "ru_RU.UTF-8", "qmgameinfo_ru.plist"},
        {"", "", "ko_KR.UTF-8", "qmgameinfo_ko.plist"},
        {"", "", "ja_JP.UTF-8", "qmgameinfo_ja.plist"},
        {"", "", "de_DE.UTF-8", "qmgameinfo_en.plist"},
        {"", "ja_JP.UTF-8", "fr_FR.UTF-8", "qmgameinfo_ja.plist"},
        {"ko_KR.UTF-8", "ja_JP.UTF-8", "fr_FR.UTF-8", "qmgameinfo_ko.plist"},
        {"", "", "C.UTF-8", "qmgameinfo_en.plist"},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_MESSAGES", c.lcMessages, 1);
        setenv("LANG", c.lang, 1);
        QMTextManager::releaseInstance();
        const std::string loaded = QMTextManager::getInstance()->getLoadedPath();
        EXPECT_EQ(loaded.substr(loaded.rfind('/') + 1), c.list) << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
    }
    for (const Env& e : envs) {
        if (e.had)
            setenv(e.name, e.saved.c_str(), 1);
        else
            unsetenv(e.name);
    }
    QMTextManager::releaseInstance();
    files->setSearchPaths(savedPaths);
}

INSTANTIATE_TEST_SUITE_P(Languages, StringListsTest, ::testing::Values("en", "zh", "fr", "ru", "ko", "ja"));

// Every other list is a translation of the English one: the same names, the same placeholders
// in the same order, and no text left in English except words the language shares with it.
class TranslationTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TranslationTest, HasEveryEnglishNameTranslatedWithTheSamePlaceholders) {
    static const std::map<std::string, std::vector<std::string>> sameAsEnglish = {
        {"fr", {"level_title_0", "level_title_4", "level_title_8"}},  // Novice, Archer, Expert
    };
    auto* files = engine::FileUtils::getInstance();
    const std::string dir = std::string(FOWLNET_SOURCE_DIR) + "/assets/strings/";
    const engine::PlistDict en = files->getDictFromPlistFile(dir + "qmgameinfo_en.plist");
    const engine::PlistDict other = files->getDictFromPlistFile(dir + "qmgameinfo_" + GetParam() + ".plist");
    ASSERT_FALSE(en.empty());
    EXPECT_EQ(en.size(), other.size());
    std::vector<std::string> allowed;
    if (auto it = sameAsEnglish.find(GetParam()); it != sameAsEnglish.end()) allowed = it->second;
    for (const auto& [name, value] : en) {
        const auto it = other.find(name);
        ASSERT_NE(it, other.end()) << name;
        ASSERT_TRUE(value.asString() && it->second.asString()) << name;
        const std::string& english = *value.asString();
        const std::string& text = *it->second.asString();
        EXPECT_EQ(conversions(text), conversions(english)) << name << ": " << text;
        const bool mayMatch = std::find(allowed.begin(), allowed.end(), name) != allowed.end();
        if (!mayMatch) {
            EXPECT_NE(text, english) << name << " is not translated";
        }
    }
}

// French sets a space before ! ? : ; and inside guillemets; it must be a no-break space, or a
// line may break there and start with the mark.
TEST(StringLists, FrenchMarksAreHeldByNoBreakSpaces) {
    for (const auto& [name, text] : loadTexts("fr")) {
        for (const char* loose : {" !", " ?", " :", " ;", " \u00bb", "\u00ab "})
            EXPECT_EQ(text.find(loose), std::string::npos) << name << ": \"" << loose << "\" in " << text;
    }
}

// The game font draws curly quotes and apostrophes a full ideograph wide ("d’ or"); lists in
// Latin and Cyrillic letters use the straight ones and guillemets.
TEST(StringLists, LatinAndCyrillicListsAvoidFullWidthQuotes) {
    for (const char* language : {"en", "fr", "ru"}) {
        for (const auto& [name, text] : loadTexts(language)) {
            for (const char* wide : {"\u2018", "\u2019", "\u201c", "\u201d"})
                EXPECT_EQ(text.find(wide), std::string::npos) << language << " " << name << ": " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest, ::testing::Values("zh", "fr", "ru", "ko", "ja"));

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
