#pragma once

#include "ccgamelibs/QMPlatformHandler.h"

#include <functional>
#include <string>

// The game's calls to the phone side: rating, channel, ads and the screenshot, each a static
// method of PLATFORM_CLASS (rating: of the library class) found by name and signature; a
// method that cannot be found is skipped and the documented fallback returned. The button
// switches come from the remote configuration's channel section.
class PlatformHandler {
public:
    static constexpr const char* PLATFORM_CLASS = "com/quillmoss/ccgamelibs/PlatformHandler";
    static constexpr const char* DEFAULT_CHANNEL_ID = "quillmoss";
    // The toast of a rewarded video that could not be shown: this fixed text on a Chinese
    // device, the string list's REWARD_AD_FAILED_TEXT in every other language.
    static constexpr const char* REWARD_AD_FAILED_TOAST = "获取广告失败，无法获取奖励，请稍后再试!";
    static constexpr const char* REWARD_AD_FAILED_TEXT = "reward_ad_failed";
    [[nodiscard]] static std::string rewardAdFailedText();

    static void rateAppInStore();
    // The distribution channel; "quillmoss" when the method is missing or gives no string.
    static std::string getChannelId();
    static void loadInterstitial();
    // True when an interstitial was shown.
    static bool showInterstitial();
    static void loadRewardAd();
    // Without a video (Java says false, or no method) the player gets the failure toast; a
    // watched video pays later through rewardAdSuccess.
    static void showRewardAd();
    static void saveScreenShot();
    static bool isShowMoreGameBtn();
    static bool isShowCommentBtn();
    static bool isShowShareBtn();
    static bool isShowFreeGoldBtn();
    // Opens the channel's more-games link (nothing when there is none).
    static void showMoreGame();
    static bool isBannerAdReady() { return false; }
    static void setAdBannerVisible(bool visible) {}

    // The channel section's values, read through these when the configuration records install
    // them; until then the section's defaults hold (ad show type 0, every button off, no link).
    struct ChannelSource {
        std::function<int()> getAdShowType;
        std::function<bool()> getIsShowMoreGameBtn;
        std::function<bool()> getIsShowCommentBtn;
        std::function<bool()> getIsShowShareBtn;
        std::function<bool()> getIsShowFreeGoldBtn;
        std::function<std::string()> getMoreGameUrl;
    };
    static void setChannelSource(ChannelSource source);

    // Pays a finished rewarded video (the record's reward); installed by the start-up, which
    // knows the record. Unset: the video is logged as unpaid.
    static void setRewardAdPayer(std::function<void()> payer);
    static void rewardAdSuccess();
};

extern "C" {
// A finished rewarded video: pays through the installed payer (PlatformHandler::rewardAdSuccess).
JNIEXPORT void JNICALL Java_com_quillmoss_ccgamelibs_PlatformHandler_rewardAdSuccess(JNIEnv* env, jclass cls);
}
