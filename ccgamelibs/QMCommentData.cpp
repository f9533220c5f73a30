/*
 * Stores the settings of the review prompt and leaves the decision to QMConfigManager, which
 * compares the key and the counts with its own saved progress.
 */
#include "ccgamelibs/QMCommentData.h"

#include "ccgamelibs/QMConfigReader.h"

#include <rapidjson/document.h>

QMCommentData* QMCommentData::create() { return engine::createAutoreleased<QMCommentData>(); }

void QMCommentData::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, SECTION_KEY);
    // Without the section no field is touched, so a channel override that omits it keeps what the
    // top level set.
    if (!section) return;
    QMConfigReader::Scope scope(SECTION_KEY);
    QMConfigReader::readBool(*section, "is_comment_enable", isCommentEnable);
    QMConfigReader::readString(*section, "comment_key", commentKey);
    QMConfigReader::readInt(*section, "comment_base_game_count", baseGameCount);
    QMConfigReader::readInt(*section, "comment_interval_count", commentIntervalCount);
    QMConfigReader::readInt(*section, "comment_reward", commentReward);
    QMConfigReader::readLocalString(*section, "comment_info", commentInfo);
    QMConfigReader::noteUnknownKeys(*section,
                                    {"is_comment_enable", "comment_key", "comment_base_game_count",
                                     "comment_interval_count", "comment_reward", "comment_info"},
                                    "comment_info");
}

// Has to follow the reads of a document, because a later section can enable the prompt again.
// False does not restore an earlier value.
void QMCommentData::setAppIsInReview(bool inReview) {
    if (inReview) isCommentEnable = false;
}
