/*
 * Runs ConfigChecker on configuration documents and looks at its two results: the number it
 * returns and the report it writes to a stream. Inline JSON goes through check, which stores it as
 * doc.json in a temporary folder and hands the path to checkFile; the sample and the unusable
 * paths go to checkFile directly. Each run empties the stream first, so printed searches the
 * latest report only and must be called before the next run. Here 0 goes with a document taken
 * whole, and 1 with ignored entries, warnings or a file that cannot be used.
 */
#include "engine/app/Application.h"
#include "engine/io/FileUtils.h"
#include "platform/ConfigChecker.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using platform::ConfigChecker;

class ConfigCheckerTest : public testsupport::EngineTest {
protected:
    int check(const std::string& document, const std::string& channel = "quillmoss") {
        // Every call overwrites the same doc.json, so one test can check several documents in
        // turn.
        folder.write("doc.json", document);
        return checkFile(folder.file("doc.json"), channel);
    }
    int checkFile(const std::string& path, const std::string& channel = "quillmoss") {
        // Without this, lines of an earlier run would still be found, and a check that a word is
        // absent could fail on old text.
        out.str("");
        return ConfigChecker::run(path, {"1.0.0", channel}, out);
    }
    // A plain substring search: the start of a line is enough to match, and a short word such as
    // "ignore" asked for with EXPECT_FALSE must be absent from the whole report.
    bool printed(const std::string& line) const { return out.str().find(line) != std::string::npos; }

    SettingsSandbox sandbox;
    TempFolder folder;
    std::ostringstream out;
};

TEST_F(ConfigCheckerTest, TheSampleDocumentIsClean) {
    EXPECT_EQ(checkFile(std::string(FOWLNET_SOURCE_DIR) + "/examples/config/app/fowlnet/fowlnet.json"), 0) << out.str();
    EXPECT_TRUE(printed("take    comment_setting.comment_reward: 300"));
    EXPECT_TRUE(printed("note    qm_btn_ad.ad_list: 2 ads"));
    EXPECT_TRUE(printed("note    google: a channel override, not applied on channel \"quillmoss\""));
    EXPECT_TRUE(printed("clean: the game takes all"));
    EXPECT_FALSE(printed("ignore"));
    // The same file on the channel its override names: the google section was only a note above,
    // and now its reward of 500 is taken.
    EXPECT_EQ(checkFile(std::string(FOWLNET_SOURCE_DIR) + "/examples/config/app/fowlnet/fowlnet.json", "google"), 0);
    EXPECT_TRUE(printed("take    google.comment_setting.comment_reward: 500"));
    EXPECT_TRUE(printed("channel \"google\": review and share prompts"));
}

// French, Russian, Korean and Japanese read the plain keys: the sample gives them English, and
// a plain text equal to its Chinese one is warned about wherever it stands.
TEST_F(ConfigCheckerTest, PlainTextKeysHoldEnglishAndAChineseCopyIsWarnedAbout) {
    // Picks a language that reads the plain keys, so the report shows which text such a player
    // would get.
    engine::Application::getInstance()->setLanguageOverride("fr");
    EXPECT_EQ(checkFile(std::string(FOWLNET_SOURCE_DIR) + "/examples/config/app/fowlnet/fowlnet.json"), 0) << out.str();
    // These stop in the middle of the quoted text, so the sample's wording may change after that
    // point without breaking the test.
    for (const char* line : {"take    comment_setting.comment_info: the string \"Enjoying fowlnet?",
                             "take    share_setting.share_info: the string \"I'm hunting birds",
                             "take    update_setting.update_msg: the string \"A new version is out",
                             "take    qm_dialog_ad.ad_list[1].ad_msg: the string \"Acorn Drop"})
        EXPECT_TRUE(printed(line)) << line << "\n" << out.str();
    EXPECT_FALSE(printed("warn"));

    // Run on channel google so that the override section is compared too. Three pairs are equal:
    // the comment text, the first dialog ad's text and google's share text. The top-level share
    // texts differ and the update section has no Chinese key, so the count stays at 3.
    EXPECT_EQ(check(R"({
      "comment_setting": {"comment_info": "去评价", "comment_info_zh": "去评价", "comment_info_en": "Rate us"},
      "share_setting": {"share_info": "Share", "share_info_zh": "分享"},
      "update_setting": {"update_msg": "新版本", "update_msg_en": "New version"},
      "qm_dialog_ad": {"ad_list": [{"ad_msg": "Try it", "ad_msg_zh": "Try it", "ad_url": "https://example.org/a"}]},
      "google": {"share_setting": {"share_info": "分享", "share_info_zh": "分享"}}
    })",
                    "google"),
              1);
    for (const char* line : {"warn    comment_setting.comment_info: the same text as comment_info_zh",
                             "warn    qm_dialog_ad.ad_list[0].ad_msg: the same text as ad_msg_zh",
                             "warn    google.share_setting.share_info: the same text as share_info_zh", "3 warnings"})
        EXPECT_TRUE(printed(line)) << line << "\n" << out.str();
    // Different texts, or no Chinese text to compare with, are fine.
    EXPECT_FALSE(printed("warn    share_setting.share_info")) << out.str();
    EXPECT_FALSE(printed("warn    update_setting")) << out.str();
    // The Application object is shared, so French must not stay set after this test. The checks
    // above are all EXPECT, which lets a failing run still get here.
    engine::Application::getInstance()->setLanguageOverride("");
}

TEST_F(ConfigCheckerTest, EverythingTheGameIgnoresIsListed) {
    // The 201 letters become the last part of a picture URL, giving a file name the checker
    // refuses for a picture.
    std::string longName(201, 'n');
    // The raw string is split in two to splice the long name in. Each entry is wrong in its own
    // way: a number given as a string, a number for a boolean, a misspelt key, an array for a
    // section, a number in an ad list, two bad picture names and a stray top-level value.
    EXPECT_EQ(check(R"({
      "comment_setting": {"comment_reward": "300", "is_comment_enable": 1, "comment_rewrd": 5},
      "share_setting": [],
      "qm_btn_ad": {"is_ad_enable": true, "ad_list": [7, {"nor_ad_url": "http://h/imgs/..", "dow_ad_url": "http://h/)" +
                    longName + R"("}]},
      "banner": 3
    })"),
              1);
    for (const char* line : {
             "ignore  comment_setting.comment_reward: the string \"300\" is not a 32-bit integer: kept 0",
             "ignore  comment_setting.is_comment_enable: the integer 1 is not a boolean: read as false",
             "ignore  comment_setting.comment_rewrd: unknown key",
             "ignore  share_setting: an array is not an object: the section is skipped",
             "ignore  qm_btn_ad.ad_list[0]: the integer 7 is not an object: skipped",
             "ignore  qm_btn_ad.ad_list[1].nor_ad_url: the picture's file name \"..\" is not safe",
             "ignore  qm_btn_ad.ad_list[1].dow_ad_url: the picture's file name \"nnnn",
             "ignore  banner: the integer 3 is neither a section nor a channel override",
             "note    (document): version 1.0.0 is in review",
         }) {
        EXPECT_TRUE(printed(line)) << line << "\n" << out.str();
    }
}

TEST_F(ConfigCheckerTest, ADocumentTheGameCannotUseIsAnError) {
    EXPECT_EQ(check("<html>portal</html>"), 1);
    EXPECT_TRUE(printed("error   not JSON"));
    EXPECT_TRUE(printed("keeps its defaults"));
    // 300 * 1024 is 307200 characters, over the limit of 262144 that the message names. The text
    // is valid JSON, so its size alone is what gets it refused.
    EXPECT_EQ(check("{\"a\": \"" + std::string(300 * 1024, 'x') + "\"}"), 1);
    EXPECT_TRUE(printed("larger than 262144 bytes"));
    EXPECT_EQ(checkFile(folder.file("missing.json")), 1);
    EXPECT_TRUE(printed("error   cannot read"));
    // The path of a folder rather than a file: it exists, but must end as an error like the
    // missing one.
    EXPECT_EQ(checkFile(folder.path()), 1);
    // The player's folder is not touched by a check.
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), sandbox.path());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(sandbox.path() + "UserDefault.xml"));
}

}  // namespace
