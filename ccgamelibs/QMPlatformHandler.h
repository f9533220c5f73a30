#pragma once

#include <jni.h>

#include <functional>
#include <string>

// The library's calls to the phone side (dialogs, sharing, web, exit view, version), each a
// static method of QM_PLATFORM_CLASS found by name and signature. When the method cannot be
// found the call is skipped and the documented fallback is returned.
class QMPlatformHandler {
public:
    static constexpr const char* QM_PLATFORM_CLASS = "com/quillmoss/ccgamelibs/QMPlatformHandler";
    static constexpr const char* DEFAULT_APP_VERSION = "1.0.0";

    // The app's version text; "1.0.0" when the method is missing or gives no string.
    static std::string getAppVersion();
    // Skipped for an empty message; a finished review comes back through commentHandle.
    static void showCommentDialog(std::string msg);
    // Skipped unless both texts are non-empty; the decision comes back through shareGameHandle.
    static void showShareDialog(std::string msg, std::string url);
    static void showWebDialog(std::string msg, std::string url, bool force);
    static void showTipsDialog(std::string msg);
    // Skipped for an empty text.
    static void simpleShareGame(std::string text);
    static void showToast(std::string msg);
    static void openWebUrl(std::string url);
    static void showExitView();
    // No game centre on this platform.
    static void initGameCenter() {}
    static void submitScore(int score, std::string board) {}
    static void submitScoreAndShowLB(int score, std::string board) {}
    static void showLeadboard(std::string board) {}

    // What the native entry points ask of the remote configuration manager, which installs
    // these when it is created. Missing ones act as "no handler, no reward, not in review".
    struct ConfigCallbacks {
        std::function<bool()> shareGame;     // true when the game's own share handler ran
        std::function<void(bool)> shareEnd;  // a finished share: pays its reward
        std::function<void()> commentEnd;    // a finished review: pays and records it
        std::function<bool()> getIsInReview;
    };
    static void setConfigCallbacks(ConfigCallbacks callbacks);
    [[nodiscard]] static const ConfigCallbacks& getConfigCallbacks();

    // What the native entry points below do, for callers without a Java VM (the desktop's
    // dialogs). The player chose to share `text`: unless the game's own share handler runs,
    // the text is shared (not when empty) and the share reward paid.
    static void shareGameHandle(const std::string& text);
    // A finished review: pays and records it.
    static void commentHandle();
    static bool isInReview();
};

// The entry points the phone side calls, on the game's main thread. Exported under exactly
// these names from the game's shared library, where the Java VM finds them.
extern "C" {
JNIEXPORT void JNICALL Java_com_quillmoss_ccgamelibs_QMPlatformHandler_shareGameHandle(JNIEnv* env, jclass cls,
                                                                                       jstring text);
JNIEXPORT void JNICALL Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL Java_com_quillmoss_ccgamelibs_QMPlatformHandler_isInReview(JNIEnv* env, jclass cls);
}
