/*
 * Runs the configuration checker on documents and matches both the status it returns and the lines
 * of its report. A document given as text is first written to a temporary folder, then checked by
 * its path with app version 1.0.0 and a channel, while the report goes to a string stream that the
 * assertions search. The status is 0 for the sample document and 1 for one with ignored entries or
 * one that cannot be read or parsed. A settings sandbox lets the last test show that checking
 * writes no player settings.
 */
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
        folder.write("doc.json", document);
        return checkFile(folder.file("doc.json"), channel);
    }
    int checkFile(const std::string& path, const std::string& channel = "quillmoss") {
        // The stream is emptied before each run because printed() searches its whole text; a line
        // left by an earlier run could otherwise satisfy a later check.
        out.str("");
        return ConfigChecker::run(path, {"1.0.0", channel}, out);
    }
    // A substring match, so an expected line may stop early, as the one ending in "nnnn does for
    // the 201-letter file name.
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
    // The same document on the other channel: the section only noted above is now applied, so the
    // reward taken is 500 instead of 300.
    EXPECT_EQ(checkFile(std::string(FOWLNET_SOURCE_DIR) + "/examples/config/app/fowlnet/fowlnet.json", "google"), 0);
    EXPECT_TRUE(printed("take    google.comment_setting.comment_reward: 500"));
    EXPECT_TRUE(printed("channel \"google\": review and share prompts"));
}

TEST_F(ConfigCheckerTest, EverythingTheGameIgnoresIsListed) {
    std::string longName(201, 'n');
    // The raw string is closed inside the second address so that the long name can be joined on,
    // then opened again for the rest.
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
    // The filler alone is 300 * 1024 = 307200 bytes, over the 262144 that the message names.
    EXPECT_EQ(check("{\"a\": \"" + std::string(300 * 1024, 'x') + "\"}"), 1);
    EXPECT_TRUE(printed("larger than 262144 bytes"));
    EXPECT_EQ(checkFile(folder.file("missing.json")), 1);
    EXPECT_TRUE(printed("error   cannot read"));
    // A folder given in place of a file must also end in status 1.
    EXPECT_EQ(checkFile(folder.path()), 1);
    // The player's folder is not touched by a check.
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), sandbox.path());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(sandbox.path() + "UserDefault.xml"));
}

}  // namespace
