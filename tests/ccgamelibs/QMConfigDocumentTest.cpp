/*
 * Feeds JSON texts straight into QMConfigDocument::apply, with no server and no download, and
 * checks what ends up in the comment, share, update and channel records and in the ad managers.
 * The app version and the channel are plain arguments, so a test picks them to decide whether a
 * review override takes part. The records live in library singletons that outlast a call to apply.
 * Tests that need a fresh start release them between documents, while the ad list test keeps them
 * on purpose to see what a second document leaves alone.
 */
#include "engine/app/Application.h"
#include "tests/ccgamelibs/ConfigFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QMConfigDocumentTest : public ConfigFixture {
protected:
    // Hands apply the manager's own three records. The channel record and the ad managers are not
    // passed in, yet the tests see them change, because they are reached as singletons. The
    // default version 2.0.0 is not in review even when a document names no review version, which
    // keeps the overrides out of tests that do not ask for them.
    QMConfigDocument::Result apply(const std::string& document, const std::string& version = "2.0.0",
                                   const std::string& channel = "quillmoss") {
        QMConfigManager* m = QMConfigManager::getInstance();
        return QMConfigDocument::apply(document, {m->getCommentData(), m->getShareData(), m->getUpdateData()}, version,
                                       channel);
    }
    // These look the singleton up on each call instead of keeping a pointer, because the loops
    // below release the singletons between cases and a kept pointer would dangle.
    static QMCommentData* comment() { return QMConfigManager::getInstance()->getCommentData(); }
    static QMShareData* share() { return QMConfigManager::getInstance()->getShareData(); }
    static QMUpdateData* update() { return QMConfigManager::getInstance()->getUpdateData(); }
    static QMChannelData* channel() { return QMChannelData::getInstance(); }
};

// Everything on, so that each override shows what it turns off.
const std::string everythingOn = R"({
  "channel_setting": {"is_show_more_game_btn": true, "is_show_share_btn": true, "is_show_comment_btn": true,
                      "is_show_free_gold_btn": true%s},
  "comment_setting": {"is_comment_enable": true},
  "share_setting": {"is_share_enable": true},
  "update_setting": {"is_update_enable": true, "is_force_update": true},
  "qm_btn_ad": {"is_ad_enable": true},
  "qm_dialog_ad": {"is_ad_enable": true},
  "qm_insterstitial_ad": {"is_ad_enable": true}
})";

// Puts the member where %s stands, at the end of channel_setting. A member brings its own leading
// comma; an empty one just removes the marker and leaves valid JSON with no review version. The
// marker has to be there, since replace throws when find returns npos.
std::string withReviewVersion(const std::string& member) {
    std::string text = everythingOn;
    text.replace(text.find("%s"), 2, member);
    return text;
}

// Review version 0.9 does not match app version 2.0.0, so nothing is overridden and the records
// must show exactly what the text says. The share interval of -1 has to come through with its
// sign.
TEST_F(QMConfigDocumentTest, AFullDocumentFillsEveryRecord) {
    auto result = apply(R"({
      "channel_setting": {"in_review_version": "0.9", "ad_show_type": 3, "is_show_leaderboard_btn": false,
                          "is_show_more_game_btn": true, "more_game_url": "https://example.org/more",
                          "is_show_comment_btn": true, "is_show_share_btn": true, "is_show_free_gold_btn": true},
      "comment_setting": {"is_comment_enable": true, "comment_key": "c7", "comment_base_game_count": 5,
                          "comment_interval_count": 10, "comment_reward": 200, "comment_info": "Rate us"},
      "share_setting": {"is_share_enable": true, "share_reward_count": 50, "share_key": "s2",
                        "share_base_game_count": 3, "share_interval_game_count": -1, "share_info": "Share",
                        "share_url": "https://example.org/s"},
      "update_setting": {"is_update_enable": true, "is_force_update": true, "update_version": "2.1",
                         "update_url": "https://example.org/u", "update_msg": "New"}
    })");
    ASSERT_TRUE(result.applied);
    EXPECT_FALSE(result.inReview);
    EXPECT_EQ(channel()->getInReviewVersion(), "0.9");
    EXPECT_EQ(channel()->getAdShowType(), 3);
    EXPECT_FALSE(channel()->getIsShowLeaderboardBtn());
    EXPECT_TRUE(channel()->getIsShowMoreGameBtn());
    EXPECT_EQ(channel()->getMoreGameUrl(), "https://example.org/more");
    EXPECT_TRUE(channel()->getIsShowCommentBtn());
    EXPECT_TRUE(channel()->getIsShowShareBtn());
    EXPECT_TRUE(channel()->getIsShowFreeGoldBtn());
    EXPECT_TRUE(comment()->getIsCommentEnable());
    EXPECT_EQ(comment()->getCommentKey(), "c7");
    EXPECT_EQ(comment()->getBaseGameCount(), 5);
    EXPECT_EQ(comment()->getCommentIntervalCount(), 10);
    EXPECT_EQ(comment()->getCommentReward(), 200);
    EXPECT_EQ(comment()->getCommentInfo(), "Rate us");
    EXPECT_TRUE(share()->getIsShareEnable());
    EXPECT_EQ(share()->getShareRewardCount(), 50);
    EXPECT_EQ(share()->getShareKey(), "s2");
    EXPECT_EQ(share()->getShareBaseGameCount(), 3);
    EXPECT_EQ(share()->getShareIntervalCount(), -1);
    EXPECT_EQ(share()->getShareInfo(), "Share");
    EXPECT_EQ(share()->getShareUrl(), "https://example.org/s");
    EXPECT_TRUE(update()->getIsEnableUpdate());
    EXPECT_TRUE(update()->getIsForceUpdate());
    EXPECT_EQ(update()->getUpdateVersion(), "2.1");
    EXPECT_EQ(update()->getUpdateUrl(), "https://example.org/u");
    EXPECT_EQ(update()->getUpdateMsg(), "New");
}

// One row of the review table. The three outcomes are separate fields because they do not move
// together: the google row turns the prompts off while inReview stays false and the ads stay on.
struct ReviewCase {
    const char* name;
    std::string reviewMember;  // appended to channel_setting
    std::string appVersion;
    std::string channelId;
    bool inReview;    // the manager's flag
    bool promptsOff;  // review and share prompts, share and more-games buttons
    bool adsAndUpdateOff;
};

// Review means that the app version equals the document's review version: 2.1.0 against 2.1.0 is
// in review, 2.1.1 against 2.1.0 is not. With no review version in the document, 1.0.0 counts as
// in review and 2.0.0 does not. The channel id is compared with its case, so Google gets no
// override.
TEST_F(QMConfigDocumentTest, ReviewOverridesByVersionAndByChannel) {
    const std::vector<ReviewCase> cases = {
        {"no review version on 1.0.0", "", "1.0.0", "quillmoss", true, true, true},
        {"no review version on 2.0.0", "", "2.0.0", "quillmoss", false, false, false},
        {"review version equals app", R"(, "in_review_version": "2.1.0")", "2.1.0", "quillmoss", true, true, true},
        {"review version older than app", R"(, "in_review_version": "2.1.0")", "2.1.1", "quillmoss", false, false,
         false},
        {"google channel", R"(, "in_review_version": "0.1")", "2.0.0", "google", false, true, false},
        {"a channel like google", R"(, "in_review_version": "0.1")", "2.0.0", "Google", false, false, false},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without fresh records a switch left off by an earlier row could pass for an override in
        // this one.
        SettingsSandbox::releaseLibrarySingletons();
        auto result = apply(withReviewVersion(c.reviewMember), c.appVersion, c.channelId);
        ASSERT_TRUE(result.applied);
        EXPECT_EQ(result.inReview, c.inReview);
        EXPECT_EQ(comment()->getIsCommentEnable(), !c.promptsOff);
        EXPECT_EQ(share()->getIsShareEnable(), !c.promptsOff);
        EXPECT_EQ(channel()->getIsShowShareBtn(), !c.promptsOff);
        EXPECT_EQ(channel()->getIsShowMoreGameBtn(), !c.promptsOff);
        // Never touched by a review override.
        EXPECT_TRUE(channel()->getIsShowCommentBtn());
        EXPECT_TRUE(channel()->getIsShowFreeGoldBtn());
        // Updates and ads follow the review state alone, so the google row expects them still on.
        EXPECT_EQ(update()->getIsEnableUpdate(), !c.adsAndUpdateOff);
        EXPECT_EQ(update()->getIsForceUpdate(), !c.adsAndUpdateOff);
        EXPECT_EQ(QMBtnAdManager::getInstance()->getIsAdEnable(), !c.adsAndUpdateOff);
        EXPECT_EQ(QMDialogAdManager::getInstance()->getIsAdEnable(), !c.adsAndUpdateOff);
        EXPECT_EQ(QMInterstitialManager::getInstance()->getIsAdEnable(), !c.adsAndUpdateOff);
    }
}

// The member named after the channel is laid over the top level key by key, not section by
// section: xiaomi replaces the reward of 200 with 300 but still gets the key "top", which its own
// section lacks.
TEST_F(QMConfigDocumentTest, TheChannelsMemberOverridesTheTopLevel) {
    const std::string document = R"({
      "channel_setting": {"in_review_version": "0.1"},
      "comment_setting": {"comment_reward": 200, "comment_key": "top"},
      "xiaomi": {"comment_setting": {"comment_reward": 300}, "qm_btn_ad": {"is_ad_enable": true}},
      "other": {"comment_setting": {"comment_reward": 999}}
    })";
    apply(document, "2.0.0", "xiaomi");
    EXPECT_EQ(comment()->getCommentReward(), 300);
    EXPECT_EQ(comment()->getCommentKey(), "top");
    EXPECT_TRUE(QMBtnAdManager::getInstance()->getIsAdEnable());

    // The second channel has no member of its own, so it gets the plain 200, and the 999 under
    // "other" must not reach it. The button ads, switched on only for xiaomi, stay off.
    SettingsSandbox::releaseLibrarySingletons();
    apply(document, "2.0.0", "quillmoss");
    EXPECT_EQ(comment()->getCommentReward(), 200);
    EXPECT_FALSE(QMBtnAdManager::getInstance()->getIsAdEnable());
}

TEST_F(QMConfigDocumentTest, LocalizedKeysFollowTheDeviceLanguage) {
    struct Case {
        const char* lang;
        std::string section;
        std::string expected;
    };
    // The key with the language suffix wins when it holds a string; otherwise the plain key is
    // read. French has no suffixed key here and the 7 is no string, so both fall back to "plain".
    // In the last row neither key gives a string, and the record reads as the text "null".
    const std::vector<Case> cases = {
        {"fr", R"("comment_info": "plain", "comment_info_en": "english")", "plain"},
        {"en", R"("comment_info": "plain", "comment_info_en": "english")", "english"},
        {"en", R"("comment_info": "plain")", "plain"},
        {"en", R"("comment_info": "plain", "comment_info_en": 7)", "plain"},
        {"zh", R"("comment_info": "plain", "comment_info_en": "english", "comment_info_zh": "中文")", "中文"},
        {"en", R"("comment_info_en": ["x"])", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.section);
        SettingsSandbox::releaseLibrarySingletons();
        engine::Application::getInstance()->setLanguageOverride(c.lang);
        apply(R"({"channel_setting": {"in_review_version": "0.1"}, "comment_setting": {)" + c.section + "}}");
        EXPECT_EQ(comment()->getCommentInfo(), c.expected);
    }
}

// The top level says true and the channel's member then holds something else. Expecting false
// shows that a value of the wrong type in the member overwrites the true instead of being skipped,
// unlike a member that is absent.
TEST_F(QMConfigDocumentTest, OnlyTheLiteralTrueIsTrue) {
    for (const char* value : {"1", "\"true\"", "null", "false", "{}", "[true]"}) {
        SCOPED_TRACE(value);
        SettingsSandbox::releaseLibrarySingletons();
        apply(R"({"comment_setting": {"is_comment_enable": true}, "channel_setting": {"in_review_version": "0.1"},
                 "quillmoss": {"comment_setting": {"is_comment_enable": )" +
              std::string(value) + "}}}");
        EXPECT_FALSE(comment()->getIsCommentEnable());
    }
}

// The documents are applied one after another to the same manager, so their order matters: each
// step starts from the list the step before it left behind.
TEST_F(QMConfigDocumentTest, AdListsAreReplacedKeptOrEmptied) {
    QMBtnAdManager* ads = QMBtnAdManager::getInstance();
    auto list = [](const std::string& body) {
        return R"({"qm_btn_ad": {"is_ad_enable": true, "ad_list": )" + body + "}}";
    };
    apply(list(R"([{"nor_ad_url": "http://h/a.png", "dow_ad_url": "http://h/b.png", "click_url": "http://h/c"},
                   {"nor_ad_url": "http://h/d.png"}])"));
    ASSERT_EQ(ads->getAdCount(), 2u);
    EXPECT_EQ(ads->getBtnAdDataByIndex(0)->getDowImgUrl(), "http://h/b.png");
    EXPECT_EQ(ads->getBtnAdDataByIndex(0)->getClickUrl(), "http://h/c");
    EXPECT_EQ(ads->getBtnAdDataByIndex(1)->getNorImgUrl(), "http://h/d.png");
    EXPECT_EQ(ads->getBtnAdDataByIndex(2), nullptr);
    EXPECT_EQ(ads->getBtnAdDataByIndex(-1), nullptr);
    // The addresses come ad by ad, normal picture before pressed one, and the second ad's absent
    // dow_ad_url leaves no empty entry.
    EXPECT_EQ(ads->getAllAdImgUrl(), (std::vector<std::string>{"http://h/a.png", "http://h/b.png", "http://h/d.png"}));

    apply(R"({"qm_btn_ad": {"is_ad_enable": true}})");
    EXPECT_EQ(ads->getAdCount(), 2u) << "an absent list keeps the earlier one";
    apply(R"({"qm_btn_ad": {"is_ad_enable": false}})");
    EXPECT_TRUE(ads->getAllAdImgUrl().empty()) << "no pictures are wanted while the ads are off";
    apply(list("[]"));
    EXPECT_EQ(ads->getAdCount(), 0u);
    // Refills the list first, so that the zero after the next document comes from that document
    // and not from the empty array before it.
    apply(list(R"([{"nor_ad_url": "http://h/a.png"}])"));
    apply(list(R"({"nor_ad_url": "http://h/a.png"})"));
    EXPECT_EQ(ads->getAdCount(), 0u) << "a list that is not an array empties the list";
    // Elements that are not objects are skipped one by one, so the single usable ad moves up to
    // index 0 instead of keeping its place as the fifth element.
    apply(list(R"([1, "x", null, [], {"nor_ad_url": "http://h/e.png"}, true])"));
    ASSERT_EQ(ads->getAdCount(), 1u);
    EXPECT_EQ(ads->getBtnAdDataByIndex(0)->getNorImgUrl(), "http://h/e.png");

    // Builds 40 ads to go past the limit of 32. The first 32 are kept in order, so index 31 holds
    // 31.png and numbers 32 to 39 are dropped.
    std::string many = "[";
    for (int i = 0; i < 40; ++i)
        many += std::string(i ? "," : "") + R"({"ad_img_url": "http://h/)" + std::to_string(i) + R"(.png"})";
    apply(R"({"qm_insterstitial_ad": {"is_ad_enable": true, "ad_list": )" + many + "]}}");
    QMInterstitialManager* inter = QMInterstitialManager::getInstance();
    ASSERT_EQ(inter->getAdCount(), 32u);
    EXPECT_EQ(inter->getAdDataByIndex(31)->getAdImgUrl(), "http://h/31.png");
}

TEST_F(QMConfigDocumentTest, ValuesOfTheWrongTypeLeaveTheDefaults) {
    // Every key holds something it must not, in the top level and in the channel's member.
    const std::string wrong = R"({
        "channel_setting": {"in_review_version": 2, "ad_show_type": "3", "more_game_url": null},
        "comment_setting": {"comment_key": 5, "comment_base_game_count": 5.5, "comment_interval_count": "10",
                            "comment_reward": 4294967296, "comment_info": {}, "comment_info_en": false},
        "share_setting": {"share_reward_count": -2147483649, "share_key": [], "share_base_game_count": true,
                          "share_interval_game_count": null, "share_info": 1, "share_url": 2},
        "update_setting": {"update_version": 3, "update_url": [], "update_msg": null},
        "qm_dialog_ad": [],
        "qm_btn_ad": "on",
        "qm_insterstitial_ad": 1,
        "quillmoss": "not an object"
    })";
    // English tries comment_info_en first, which holds false, and then comment_info, which holds
    // an object; French goes to comment_info directly. Both ways have to end at the default.
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        SettingsSandbox::releaseLibrarySingletons();
        engine::Application::getInstance()->setLanguageOverride(lang);
        auto result = apply(wrong, "1.5.0");
        // An object counts as applied even when none of its values can be used; only the records
        // tell that nothing was taken. Among those values, 4294967296 and -2147483649 are whole
        // numbers that do not fit in 32 bits and must not be cut down to some other number.
        EXPECT_TRUE(result.applied);
        expectDefaultRecords(QMConfigManager::getInstance());
    }
    // The same rule one level down: here the channel's member is an object, but the sections
    // inside it have the wrong type.
    SettingsSandbox::releaseLibrarySingletons();
    apply(R"({"quillmoss": {"comment_setting": "x", "qm_btn_ad": {"ad_list": 3}}})", "1.5.0");
    expectDefaultRecords(QMConfigManager::getInstance());
}

TEST_F(QMConfigDocumentTest, DocumentsThatAreNotObjectsChangeNothing) {
    // Depth is the danger in these two texts, as a parser that calls itself for each level could
    // run out of stack. One nests arrays and the other objects, since the two may take different
    // paths through a parser.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    std::string deepObject;
    for (int i = 0; i < 100000; ++i) deepObject += R"({"a":)";
    deepObject += "1" + std::string(100000, '}');
    // Well-formed JSON with an ordinary key; it is refused for its size of a little over 300 KB
    // alone.
    std::string large = R"({"comment_setting": {"comment_info": ")" + std::string(300 * 1024, 'x') + "\"}}";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not JSON", "<html><body>Log in to the hotel network</body></html>"},
        {"truncated", R"({"comment_setting": {"is_comment_enable": true, "comment_reward": 2)"},
        {"trailing garbage", R"({"comment_setting": {"is_comment_enable": true}} x)"},
        {"comments", R"({"comment_setting": {"is_comment_enable": true /* on */}})"},
        {"nested arrays 100000 deep", deep},
        {"nested objects 100000 deep", deepObject},
        {"an array", R"([{"comment_setting": {"is_comment_enable": true}}])"},
        {"a string", R"("comment_setting")"},
        {"larger than the cap", large},
        {"invalid UTF-8", "{\"comment_setting\": {\"comment_info\": \"\xff\xfe\", \"is_comment_enable\": true}}"},
    };
    // Several of these texts carry is_comment_enable true before or around the broken part, so
    // applying a document piece by piece while reading it would show up in the records. The
    // singletons are not released between cases, which means that a leftover from one case also
    // fails the later ones.
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Version 1.0.0 is the one that counts as in review when a document names no review
        // version. Getting false for inReview therefore shows that a refused text stops before the
        // override is worked out.
        auto result = apply(text, "1.0.0");
        EXPECT_FALSE(result.applied);
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(result.inReview) << "the review override needs a document";
        expectDefaultRecords(QMConfigManager::getInstance());
    }
}

}  // namespace
