package com.quillmoss.ccgamelibs;

/** The game's half of the phone side (channel, ads, screenshot), recording like QMPlatformHandler. */
public class PlatformHandler {
    public static String getChannelId() { return CallRecord.text("getChannelId", "store7"); }

    public static void loadInterstitialByAdShowType(int adShowType) {
        CallRecord.record("loadInterstitialByAdShowType", adShowType);
    }

    public static boolean showInterstitialByAdShowType(int adShowType) {
        return CallRecord.flag("showInterstitialByAdShowType", adShowType);
    }

    public static void loadRewardAd() { CallRecord.record("loadRewardAd"); }

    public static boolean showRewardAd() { return CallRecord.flag("showRewardAd"); }

    public static void saveScreenShot() { CallRecord.record("saveScreenShot"); }

    /** A rewarded video was watched to the end. */
    public static native void rewardAdSuccess();
}
