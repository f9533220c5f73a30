package com.quillmoss.fowlnet.jvmtest;

import com.quillmoss.ccgamelibs.PlatformHandler;
import com.quillmoss.ccgamelibs.QMPlatformHandler;

/** Java code calling the native entry points, as the phone's dialogs and ad callbacks do. */
public final class PhoneCalls {
    private PhoneCalls() {}

    public static void share(String text) { QMPlatformHandler.shareGameHandle(text); }

    public static void reviewDone() { QMPlatformHandler.commentHandle(); }

    public static boolean inReview() { return QMPlatformHandler.isInReview(); }

    public static void rewardVideoWatched() { PlatformHandler.rewardAdSuccess(); }
}
