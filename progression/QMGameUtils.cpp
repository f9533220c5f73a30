/*
 * Pays out a finished reward video: the gold is credited and the save attempted before the prompt
 * is requested, so the payout never waits for the message.
 */
#include "progression/QMGameUtils.h"

#include "ccgamelibs/QMTextManager.h"
#include "ccgamelibs/QMTools.h"
#include "progression/GameData.h"

void QMGameUtils::viewRewardAdSuccess() {
    GameData* record = GameData::shareData();
    record->addMoney(REWARD_AD_GOLD);
    record->saveNecessaryData();
    std::string format = QMTextManager::getInstance()->getStringByName("info_ad_award");
    GameData::presentPrompt(QMTools::getFormattedString(format.c_str(), REWARD_AD_GOLD),
                            GameData::PROMPT_TOUCH_CLOSE_TYPE, 0.5f);
}
