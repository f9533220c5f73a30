#include "ccgamelibs/QMPlatformHandler.h"

#include "engine/app/JavaBridge.h"
#include "engine/app/JniBridge.h"

#include <optional>

namespace {

using engine::JavaBridge;

QMPlatformHandler::ConfigCallbacks& callbacks() {
    // A function-local static is built on first use, so the callbacks can be installed from
    // another file's static initialisation.
    static QMPlatformHandler::ConfigCallbacks installed;
    return installed;
}

// Looks the method up and calls it when found; false when it is missing.
bool callVoid(const char* method, const char* signature, const std::vector<JavaBridge::Arg>& args = {}) {
    JavaBridge::MethodInfo info;
    // The signature is part of the lookup: if the Java parameters change and the string here does
    // not, the call is silently skipped.
    if (!JavaBridge::getStaticMethodInfo(info, QMPlatformHandler::QM_PLATFORM_CLASS, method, signature)) return false;
    JavaBridge::callStaticVoidMethod(info, args);
    return true;
}

}  // namespace

std::string QMPlatformHandler::getAppVersion() {
    JavaBridge::MethodInfo info;
    if (!JavaBridge::getStaticMethodInfo(info, QM_PLATFORM_CLASS, "getAppVersion", "()Ljava/lang/String;"))
        return DEFAULT_APP_VERSION;
    std::optional<std::string> version = JavaBridge::callStaticStringMethod(info);
    // Second fallback, for a method that exists but yields no string.
    return version ? *version : DEFAULT_APP_VERSION;
}

void QMPlatformHandler::showCommentDialog(std::string msg) {
    if (msg.empty()) return;
    callVoid("showCommentDialog", "(Ljava/lang/String;)V", {msg});
}

void QMPlatformHandler::showShareDialog(std::string msg, std::string url) {
    if (msg.empty() || url.empty()) return;
    callVoid("showShareDialog", "(Ljava/lang/String;Ljava/lang/String;)V", {msg, url});
}

void QMPlatformHandler::showWebDialog(std::string msg, std::string url, bool force) {
    // The signature lists two strings, a boolean (Z) and no result (V); args must keep that order.
    // Empty texts are passed on, unlike in showShareDialog.
    callVoid("showWebDialog", "(Ljava/lang/String;Ljava/lang/String;Z)V", {msg, url, force});
}

void QMPlatformHandler::showTipsDialog(std::string msg) { callVoid("showTipsDialog", "(Ljava/lang/String;)V", {msg}); }

void QMPlatformHandler::simpleShareGame(std::string text) {
    if (text.empty()) return;
    callVoid("simpleShareGame", "(Ljava/lang/String;)V", {text});
}

void QMPlatformHandler::showToast(std::string msg) { callVoid("showToast", "(Ljava/lang/String;)V", {msg}); }

void QMPlatformHandler::openWebUrl(std::string url) { callVoid("openWebUrl", "(Ljava/lang/String;)V", {url}); }

void QMPlatformHandler::showExitView() { callVoid("showExitView", "()V"); }

// Replaces the whole set, so a callback left empty in the argument is uninstalled.
void QMPlatformHandler::setConfigCallbacks(ConfigCallbacks installed) { callbacks() = std::move(installed); }

const QMPlatformHandler::ConfigCallbacks& QMPlatformHandler::getConfigCallbacks() { return callbacks(); }

void QMPlatformHandler::shareGameHandle(const std::string& text) {
    const ConfigCallbacks& config = callbacks();
    if (config.shareGame && config.shareGame()) return;
    simpleShareGame(text);
    if (config.shareEnd) config.shareEnd(true);
}

void QMPlatformHandler::commentHandle() {
    if (callbacks().commentEnd) callbacks().commentEnd();
}

bool QMPlatformHandler::isInReview() { return callbacks().getIsInReview && callbacks().getIsInReview(); }

extern "C" {

// A null text (Java's null) counts as empty.
JNIEXPORT void JNICALL Java_com_quillmoss_ccgamelibs_QMPlatformHandler_shareGameHandle(JNIEnv* env, jclass,
                                                                                       jstring text) {
    QMPlatformHandler::shareGameHandle(engine::JniBridge::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(JNIEnv*, jclass) {
    QMPlatformHandler::commentHandle();
}

JNIEXPORT jboolean JNICALL Java_com_quillmoss_ccgamelibs_QMPlatformHandler_isInReview(JNIEnv*, jclass) {
    return QMPlatformHandler::isInReview() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
