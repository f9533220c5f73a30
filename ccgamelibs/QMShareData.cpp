/*
 * Fills the share-prompt settings from one section of a parsed JSON document and lets store review
 * switch the prompt off afterwards.
 */
#include "ccgamelibs/QMShareData.h"

#include "ccgamelibs/QMConfigReader.h"

#include <rapidjson/document.h>

QMShareData* QMShareData::create() { return engine::createAutoreleased<QMShareData>(); }

void QMShareData::setDataByJsonValue(const rapidjson::Value& value) {
    const rapidjson::Value* section = QMConfigReader::section(value, SECTION_KEY);
    // Without the section, all fields keep their defaults or the values of an earlier load.
    if (!section) return;
    QMConfigReader::Scope scope(SECTION_KEY);
    QMConfigReader::readBool(*section, "is_share_enable", isShareEnable);
    QMConfigReader::readInt(*section, "share_reward_count", shareRewardCount);
    QMConfigReader::readString(*section, "share_key", shareKey);
    QMConfigReader::readInt(*section, "share_base_game_count", shareBaseGameCount);
    QMConfigReader::readInt(*section, "share_interval_game_count", shareIntervalCount);
    QMConfigReader::readLocalString(*section, "share_info", shareInfo);
    QMConfigReader::readString(*section, "share_url", shareUrl);
    // Keep this list in step with the seven keys read above.
    QMConfigReader::noteUnknownKeys(*section,
                                    {"is_share_enable", "share_reward_count", "share_key", "share_base_game_count",
                                     "share_interval_game_count", "share_info", "share_url"},
                                    "share_info");
}

// Works one way: false does not turn sharing back on. Call it after setDataByJsonValue, which can
// set the switch again.
void QMShareData::setAppIsInReview(bool inReview) {
    if (inReview) isShareEnable = false;
}
