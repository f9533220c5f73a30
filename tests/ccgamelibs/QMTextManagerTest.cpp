/*
 * Checks how the text manager picks a string list by language and converts its values, and how the
 * configuration helpers build localized keys and look for downloaded pictures. Tests that need
 * texts write small plist files into a temporary folder set as the search path, then call startIn
 * for a fresh manager. That order matters, because the manager picks its list when it is built and
 * keeps it. Search paths, language override and manager are process-wide, so the fixture resets
 * them.
 */
#include "ccgamelibs/QMConfigUtils.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/io/FileUtils.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// String lists written into a temporary resource folder.
class QMTextManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        // With the sandbox as the search path, a list from elsewhere cannot answer for one that a
        // test leaves out.
        engine::FileUtils::getInstance()->setSearchPaths({sandbox.path()});
        QMTextManager::releaseInstance();
    }
    void TearDown() override {
        QMTextManager::releaseInstance();
        engine::Application::getInstance()->setLanguageOverride("");
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }
    // Wraps the entries in a minimal property list. Folder and file name are joined without a
    // separator, so sandbox.path() has to end in one. The temporary stream closes at the end of
    // the statement, so the file is complete on return.
    void writeList(const std::string& file, const std::string& entries) {
        std::ofstream(sandbox.path() + file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                "<plist version=\"1.0\"><dict>"
                                             << entries << "</dict></plist>\n";
    }
    // The language must be set before the manager is rebuilt, and lists must be written before the
    // call. A pointer from an earlier startIn must not be used afterwards, since its manager has
    // been released.
    QMTextManager* startIn(const char* language) {
        engine::Application::getInstance()->setLanguageOverride(language);
        QMTextManager::releaseInstance();
        return QMTextManager::getInstance();
    }

    SettingsSandbox sandbox;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(QMTextManagerTest, ListIsChosenByLanguageWithEnglishFallback) {
    writeList("qmgameinfo_en.plist", "<key>loading</key><string>Loading</string>");
    writeList("qmgameinfo_zh.plist", "<key>loading</key><string>加载中</string>");
    writeList("qmgameinfo_ja.plist", "<key>loading</key><string>ロード中</string>");
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"en", "Loading"}, {"zh", "加载中"}, {"ja", "ロード中"}, {"de", "Loading"}, {"fr", "Loading"}};
    for (const Case& c : cases) EXPECT_EQ(startIn(c.language)->getStringByName("loading"), c.text) << c.language;

    // The language is read once: a later change shows only after a reload.
    QMTextManager* texts = startIn("zh");
    engine::Application::getInstance()->setLanguageOverride("en");
    EXPECT_EQ(texts->getStringByName("loading"), "加载中");
}

TEST_F(QMTextManagerTest, MissingListsAndNamesGiveEmptyTexts) {
    // No list has been written yet, so the English fallback is missing as well.
    QMTextManager* texts = startIn("fr");
    EXPECT_EQ(texts->getStringByName("loading"), "");
    writeList("qmgameinfo_en.plist", "<key>a</key><string>x</string>");
    texts = startIn("en");
    EXPECT_EQ(texts->getStringByName("missing"), "");
    // Asked a second time, because a first miss must not leave an entry behind that changes the
    // answer.
    EXPECT_EQ(texts->getStringByName("missing"), "");
    EXPECT_EQ(texts->getStringByName(nullptr), "");
}

TEST_F(QMTextManagerTest, BackslashesBecomeLineBreaksAndValuesTheirText) {
    writeList("qmgameinfo_en.plist",
              "<key>two</key><string>first\\second</string>"
              "<key>many</key><string>\\a\\\\b\\</string>"
              "<key>count</key><integer>42</integer>"
              "<key>flag</key><true/>"
              "<key>format</key><string>Day %d: %d gold</string>");
    QMTextManager* texts = startIn("en");
    EXPECT_EQ(texts->getStringByName("two"), "first\nsecond");
    EXPECT_EQ(texts->getStringByName("many"), "\na\n\nb\n");
    EXPECT_EQ(texts->getStringByName("two"), "first\nsecond");  // the dictionary is not changed
    EXPECT_EQ(texts->getStringByName("count"), "42");
    EXPECT_EQ(texts->getStringByName("flag"), "true");
    // The lookup does no formatting: the conversions come back as they stand in the list.
    EXPECT_EQ(texts->getStringByName("format"), "Day %d: %d gold");
}

TEST_F(QMTextManagerTest, ReplaceAllDoesNotRescanInsertedText) {
    struct Case {
        std::string text, from, to, expected;
    };
    // For "aaa" each of the three matches is doubled once, giving six letters; searching the
    // inserted text again would never end. For "aaaa" the two separate matches of "aa" give "aa",
    // which is not replaced again.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abab", "ab", "b", "bb"},    {"xyz", "q", "r", "xyz"},
        {"aXbXc", "X", "", "abc"},    {"a\\b", "\\", "\n", "a\nb"}, {"aaaa", "aa", "a", "aa"},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        std::string& result = QMTextManager::replaceAll(s, c.from, c.to);
        // The string is changed in place and the same object is returned, not a copy.
        EXPECT_EQ(&result, &s);
        EXPECT_EQ(s, c.expected) << c.text;
    }
}

TEST_F(QMTextManagerTest, LocalPicturesAndConfigurationKeys) {
    struct Case {
        const char* language;
        const char* picture;
        const char* key;
    };
    // The two rules differ. For pictures zh keeps the plain name and the other languages here get
    // "_en" before the extension. For keys zh and en get their own suffix, while the others keep
    // the bare key.
    const Case cases[] = {
        {"zh", "switch_off.png", "update_msg_zh"}, {"en", "switch_off_en.png", "update_msg_en"},
        {"de", "switch_off_en.png", "update_msg"}, {"fr", "switch_off_en.png", "update_msg"},
        {"ru", "switch_off_en.png", "update_msg"}, {"ko", "switch_off_en.png", "update_msg"},
        {"ja", "switch_off_en.png", "update_msg"},
    };
    for (const Case& c : cases) {
        QMTextManager* texts = startIn(c.language);
        EXPECT_EQ(texts->getLocalImg("switch_off.png"), c.picture) << c.language;
        EXPECT_EQ(QMConfigUtils::converToLocalKey("update_msg"), c.key) << c.language;
    }
}

TEST_F(QMTextManagerTest, AdPictureCacheLookUp) {
    // An empty address counts as downloaded, although the cache folder does not exist yet.
    EXPECT_TRUE(QMConfigUtils::isImgDownloaded(""));
    EXPECT_FALSE(QMConfigUtils::isImgDownloaded("http://example.org/imgs/ad1.png"));
    std::filesystem::create_directories(sandbox.path() + "qm_ad_imgs");
    // The last part of the address names the cached file. Its presence is enough: these three
    // bytes are no real picture.
    std::ofstream(sandbox.path() + "qm_ad_imgs/ad1.png") << "png";
    EXPECT_TRUE(QMConfigUtils::isImgDownloaded("http://example.org/imgs/ad1.png"));
    EXPECT_FALSE(QMConfigUtils::isImgDownloaded("http://example.org/imgs/ad2.png"));
}

}  // namespace
