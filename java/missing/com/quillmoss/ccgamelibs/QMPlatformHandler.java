package com.quillmoss.ccgamelibs;

/**
 * A phone side that has the library's class but none of its methods (and no PlatformHandler
 * class at all): every wrapper must then take its fallback.
 */
public class QMPlatformHandler {
    public static void somethingElse() {}
}
