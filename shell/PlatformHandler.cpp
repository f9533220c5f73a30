/*
 * Passes the game's requests to static Java methods, and answers questions about buttons and links
 * from getters installed at run time. A Java method is first looked up by name and signature, and
 * called when the lookup succeeds. Two function-local statics hold the state, the channel getters
 * and the reward payer, both empty until their setters run. A rewarded video takes two steps:
 * showRewardAd asks Java to show it, and the exported function at the end later runs the payer.
 */
#include "shell/PlatformHandler.h"

#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/app/JavaBridge.h"
#include "engine/base/Log.h"

#include <optional>

namespace {

using engine::JavaBridge;

// Built on the first call, so it can be used during static initialisation too.
PlatformHandler::ChannelSource& channel() {
    static PlatformHandler::ChannelSource source;
    return source;
}

// Calling an empty std::function throws, so each getter is tested on its own and a partly filled
// source works. The getter runs on every read; nothing is cached.
template <typename T>
T read(const std::function<T()>& getter, T fallback) {
    return getter ? getter() : fallback;
}

int adShowType() { return read(channel().getAdShowType, 0); }

bool lookUp(JavaBridge::MethodInfo& info, const char* method, const char* signature) {
    return JavaBridge::getStaticMethodInfo(info, PlatformHandler::PLATFORM_CLASS, method, signature);
}

}  // namespace

void PlatformHandler::rateAppInStore() {
    JavaBridge::MethodInfo info;
    if (JavaBridge::getStaticMethodInfo(info, QMPlatformHandler::QM_PLATFORM_CLASS, "rateAppInStore", "()V"))
        JavaBridge::callStaticVoidMethod(info);
}

std::string PlatformHandler::getChannelId() {
    JavaBridge::MethodInfo info;
    if (!lookUp(info, "getChannelId", "()Ljava/lang/String;")) return DEFAULT_CHANNEL_ID;
    std::optional<std::string> id = JavaBridge::callStaticStringMethod(info);
    // An empty optional gives the default, while an empty string from Java is returned unchanged.
    return id ? *id : DEFAULT_CHANNEL_ID;
}

void PlatformHandler::loadInterstitial() {
    JavaBridge::MethodInfo info;
    // The argument list must match the signature: "(I)V" takes one int.
    if (lookUp(info, "loadInterstitialByAdShowType", "(I)V")) JavaBridge::callStaticVoidMethod(info, {adShowType()});
}

bool PlatformHandler::showInterstitial() {
    JavaBridge::MethodInfo info;
    if (!lookUp(info, "showInterstitialByAdShowType", "(I)Z")) return false;
    return JavaBridge::callStaticBooleanMethod(info, {adShowType()});
}

void PlatformHandler::loadRewardAd() {
    JavaBridge::MethodInfo info;
    if (lookUp(info, "loadRewardAd", "()V")) JavaBridge::callStaticVoidMethod(info);
}

std::string PlatformHandler::rewardAdFailedText() {
    if (engine::Application::getInstance()->getCurrentLanguage() == engine::kLanguageChinese)
        return REWARD_AD_FAILED_TOAST;
    std::string text = QMTextManager::getInstance()->getStringByName(REWARD_AD_FAILED_TEXT);
    // A text missing from the list falls back to the fixed toast, so the message is not blank.
    return text.empty() ? REWARD_AD_FAILED_TOAST : text;
}

void PlatformHandler::showRewardAd() {
    JavaBridge::MethodInfo info;
    // The && keeps an unfilled info from being called; a failed lookup and a false from Java end
    // in the same toast.
    bool shown = lookUp(info, "showRewardAd", "()Z") && JavaBridge::callStaticBooleanMethod(info);
    if (!shown) QMPlatformHandler::showToast(rewardAdFailedText());
}

void PlatformHandler::saveScreenShot() {
    JavaBridge::MethodInfo info;
    if (lookUp(info, "saveScreenShot", "()V")) JavaBridge::callStaticVoidMethod(info);
}

bool PlatformHandler::isShowMoreGameBtn() { return read(channel().getIsShowMoreGameBtn, false); }

bool PlatformHandler::isShowCommentBtn() { return read(channel().getIsShowCommentBtn, false); }

bool PlatformHandler::isShowShareBtn() { return read(channel().getIsShowShareBtn, false); }

bool PlatformHandler::isShowFreeGoldBtn() { return read(channel().getIsShowFreeGoldBtn, false); }

void PlatformHandler::showMoreGame() {
    std::string url = read(channel().getMoreGameUrl, std::string());
    if (!url.empty()) QMPlatformHandler::openWebUrl(url);
}

// Replaces the whole set: a getter left empty in the new source returns to its fallback.
void PlatformHandler::setChannelSource(ChannelSource source) { channel() = std::move(source); }

namespace {
std::function<void()>& rewardAdPayer() {
    static std::function<void()> payer;
    return payer;
}
}  // namespace

void PlatformHandler::setRewardAdPayer(std::function<void()> payer) { rewardAdPayer() = std::move(payer); }

void PlatformHandler::rewardAdSuccess() {
    if (const auto& payer = rewardAdPayer()) {
        payer();
        return;
    }
    engine::log("PlatformHandler: a rewarded video finished with no payer installed; nothing paid");
}

// JNI finds this function by its name, built from the Java package, class and method, so renaming
// either side breaks the link. The payer runs on the thread Java calls from.
extern "C" JNIEXPORT void JNICALL Java_com_quillmoss_ccgamelibs_PlatformHandler_rewardAdSuccess(JNIEnv*, jclass) {
    PlatformHandler::rewardAdSuccess();
}
