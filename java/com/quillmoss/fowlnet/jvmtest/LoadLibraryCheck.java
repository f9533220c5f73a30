package com.quillmoss.fowlnet.jvmtest;

import com.quillmoss.ccgamelibs.CallRecord;
import java.io.File;

/**
 * Loads the game's shared library the way the phone does and calls its four entry points, so
 * the VM's own name resolution checks every exported name (a wrong one is an
 * UnsatisfiedLinkError). Run with -Djava.library.path naming the library's folder and
 * XDG_DATA_HOME naming a folder of its own (the rewarded video saves the record there).
 * Exits 0 when everything held.
 */
public final class LoadLibraryCheck {
    private static int failures = 0;

    private LoadLibraryCheck() {}

    private static void expect(String what, Object actual, Object expected) {
        if (expected.equals(actual)) return;
        System.out.println("FAILED " + what + ": got [" + actual + "], expected [" + expected + "]");
        ++failures;
    }

    public static void main(String[] args) {
        String dataHome = System.getenv("XDG_DATA_HOME");
        if (dataHome == null || dataHome.isEmpty()) {
            System.out.println("XDG_DATA_HOME must name a folder for the record");
            System.exit(2);
        }
        File settings = new File(dataHome, "fowlnet/UserDefault.xml");
        settings.delete();
        new File(dataHome, "fowlnet/UserDefault.xml.bak").delete();

        System.loadLibrary("fowlnet");

        expect("isInReview before any configuration", PhoneCalls.inReview(), false);

        // Text outside the BMP crosses to native code and back whole (a duck and a bird).
        String text = "Come hunt \uD83E\uDD86 with me \uD83D\uDC26";
        PhoneCalls.share(text);
        expect("a share without a handler of the game's own", CallRecord.take(),
                "simpleShareGame(\"Come hunt \\ud83e\\udd86 with me \\ud83d\\udc26\")");
        PhoneCalls.share("");
        PhoneCalls.share(null);
        expect("an empty or null share text opens no share sheet", CallRecord.take(), "");

        PhoneCalls.reviewDone();
        expect("a finished review asks nothing of Java", CallRecord.take(), "");

        PhoneCalls.rewardVideoWatched();
        expect("the rewarded video's payout saved the record", settings.isFile(), true);

        if (failures > 0) System.exit(1);
        System.out.println("all four entry points resolved and answered");
    }
}
