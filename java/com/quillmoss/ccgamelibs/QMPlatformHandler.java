package com.quillmoss.ccgamelibs;

/**
 * The library's half of the phone side, as the native code calls it: every method records its
 * call in CallRecord instead of showing a dialog. The natives are the library's entry points.
 */
public class QMPlatformHandler {
    public static String getAppVersion() { return CallRecord.text("getAppVersion", "1.4.2"); }

    public static void showCommentDialog(String msg) { CallRecord.record("showCommentDialog", msg); }

    public static void showShareDialog(String msg, String url) { CallRecord.record("showShareDialog", msg, url); }

    public static void showWebDialog(String msg, String url, boolean force) {
        CallRecord.record("showWebDialog", msg, url, force);
    }

    public static void showTipsDialog(String msg) { CallRecord.record("showTipsDialog", msg); }

    public static void simpleShareGame(String text) { CallRecord.record("simpleShareGame", text); }

    public static void showToast(String msg) { CallRecord.record("showToast", msg); }

    public static void openWebUrl(String url) { CallRecord.record("openWebUrl", url); }

    public static void showExitView() { CallRecord.record("showExitView"); }

    public static void rateAppInStore() { CallRecord.record("rateAppInStore"); }

    /** The player chose to share text. */
    public static native void shareGameHandle(String text);

    /** The player finished the review. */
    public static native void commentHandle();

    public static native boolean isInReview();
}
