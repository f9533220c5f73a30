#pragma once

// Game-side payouts reported by the platform.
class QMGameUtils {
public:
    static constexpr int REWARD_AD_GOLD = 100;

    // A finished rewarded video: 100 gold through addMoney, the record saved, then the
    // "info_ad_award" text with the amount as a touch-to-close prompt after 0.5 s.
    static void viewRewardAdSuccess();
};
