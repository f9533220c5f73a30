/*
 * Holds one process-wide record of channel settings, created by the first getInstance and dropped
 * by releaseInstance. Sections are merged into it: a key absent from the section leaves its field
 * as it was, so a channel override applied after the top level changes only what it names.
 */
#include "ccgamelibs/QMChannelData.h"

#include "ccgamelibs/QMConfigReader.h"

#include <rapidjson/document.h>

namespace {
QMChannelData* instance = nullptr;
}

QMChannelData* QMChannelData::getInstance() {
    if (!instance) instance = new QMChannelData();
    return instance;
}

QMChannelData* QMChannelData::getInstanceIfExists() { return instance; }

void QMChannelData::releaseInstance() {
    if (instance) instance->release();
    instance = nullptr;
}

void QMChannelData::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, SECTION_KEY);
    if (!section) return;
    QMConfigReader::Scope scope(SECTION_KEY);
    QMConfigReader::readString(*section, "in_review_version", inReviewVersion);
    QMConfigReader::readInt(*section, "ad_show_type", adShowType);
    QMConfigReader::readBool(*section, "is_show_leaderboard_btn", isShowLeaderboardBtn);
    QMConfigReader::readBool(*section, "is_show_more_game_btn", isShowMoreGameBtn);
    QMConfigReader::readString(*section, "more_game_url", moreGameUrl);
    QMConfigReader::readBool(*section, "is_show_comment_btn", isShowCommentBtn);
    QMConfigReader::readBool(*section, "is_show_share_btn", isShowShareBtn);
    QMConfigReader::readBool(*section, "is_show_free_gold_btn", isShowFreeGoldBtn);
    // Repeats the keys read above; a key that is read but missing here would be reported as
    // unknown.
    QMConfigReader::noteUnknownKeys(
        *section, {"in_review_version", "ad_show_type", "is_show_leaderboard_btn", "is_show_more_game_btn",
                   "more_game_url", "is_show_comment_btn", "is_show_share_btn", "is_show_free_gold_btn"});
}

// One-way: false restores nothing. Call it after setDataByJsonValue, which could otherwise switch
// the two buttons back on.
void QMChannelData::setAppIsInReview(bool inReview) {
    if (!inReview) return;
    isShowShareBtn = false;
    isShowMoreGameBtn = false;
}
