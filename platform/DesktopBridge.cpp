/*
 * Answers the game's Java-bridge calls on the desktop. install fills the bridge with lambdas, each
 * of which reads its loosely typed argument vector through text and passes the work to the
 * overlay, the link opener, the clipboard, the screenshot saver or the interstitial manager.
 * Registration goes through add, which also records the method in one shared list, and uninstall
 * walks that list to take the same methods off again. Dialog buttons run after their handler has
 * returned, so they capture copies of what they need.
 */
#include "platform/DesktopBridge.h"

#include "ccgamelibs/QMInterstitialManager.h"
#include "ccgamelibs/QMPlatformHandler.h"
#include "ccgamelibs/QMTextManager.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/JavaBridge.h"
#include "engine/io/FileUtils.h"
#include "platform/DesktopOverlay.h"
#include "platform/LinkOpener.h"
#include "platform/ScreenshotSaver.h"
#include "shell/PlatformHandler.h"
#include "widgets/PromptLayer.h"

#include <SDL.h>

#include <cstring>
#include <tuple>
#include <vector>

using engine::JavaBridge;

namespace platform {

namespace {

using Args = std::vector<JavaBridge::Arg>;

// A missing argument, or one that is not a string, reads as the shared empty string, so handlers
// need no checks of their own. The result may refer into args: code that runs after the handler
// must copy it.
const std::string& text(const Args& args, size_t i) {
    static const std::string none;
    return i < args.size() && std::holds_alternative<std::string>(args[i]) ? std::get<std::string>(args[i]) : none;
}

// The class path, name and signature of each method add has registered, in order; this is the only
// record uninstall works from.
std::vector<std::tuple<std::string, std::string, std::string>>& installed() {
    static std::vector<std::tuple<std::string, std::string, std::string>> methods;
    return methods;
}

// Register through here and not on the bridge directly, or uninstall will not know of the method
// and leaves it in place.
void add(const char* classPath, const char* name, const char* signature, JavaBridge::Handler handler) {
    JavaBridge::registerStaticMethod(classPath, name, signature, std::move(handler));
    installed().emplace_back(classPath, name, signature);
}

// The desktop's share sheet: the text goes to the clipboard.
void copyToClipboard(const std::string& shared) {
    // SDL's clipboard belongs to its video subsystem, so that is checked first;
    // SDL_SetClipboardText returns 0 on success.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(shared.c_str()) == 0) {
        DesktopOverlay::showToast(DesktopBridge::buttonText("copied"));
    } else {
        // With no clipboard to hold it, the text itself is shown, so the player can still read it.
        DesktopOverlay::showToast(shared);
    }
}

void openLink(const std::string& url) {
    if (!LinkOpener::open(url)) DesktopOverlay::showToast(DesktopBridge::buttonText("no_link"));
}

}  // namespace

std::string DesktopBridge::buttonText(const char* key) {
    struct Entry {
        const char* key;
        const char* en;
        const char* zh;
    };
    static const Entry entries[] = {
        {"ok", "OK", "确定"},
        {"cancel", "Cancel", "取消"},
        {"later", "Later", "以后再说"},
        {"review", "Review", "去评价"},
        {"share", "Share", "分享"},
        {"open", "Open", "打开"},
        {"quit", "Quit", "退出"},
        {"quit_question", "Quit the game?", "确定退出游戏吗？"},
        {"copied", "Copied to the clipboard", "已复制到剪贴板"},
        {"no_link", "The link could not be opened", "无法打开链接"},
    };
    // Looked up on each call, so a dialog built later follows the language of that moment. Every
    // language but Chinese gets the English text.
    bool chinese = engine::Application::getInstance()->getCurrentLanguage() == engine::kLanguageChinese;
    for (const Entry& e : entries) {
        if (std::strcmp(e.key, key) == 0) return chinese ? e.zh : e.en;
    }
    // An unknown key comes back as its own text, so a missing entry shows up on the button instead
    // of leaving it blank.
    return key;
}

void DesktopBridge::install(const Settings& settings) {
    // Makes a repeated install replace the earlier handlers and keeps the list free of duplicates.
    uninstall();
    const char* lib = QMPlatformHandler::QM_PLATFORM_CLASS;
    const char* game = PlatformHandler::PLATFORM_CLASS;
    using Value = JavaBridge::Value;

    // The handler outlives the settings reference, so it keeps its own copy.
    std::string version = settings.version;
    add(lib, "getAppVersion", "()Ljava/lang/String;", [version](const Args&) { return Value{version}; });
    add(lib, "showToast", "(Ljava/lang/String;)V", [](const Args& a) {
        DesktopOverlay::showToast(text(a, 0));
        return Value{};
    });
    add(lib, "openWebUrl", "(Ljava/lang/String;)V", [](const Args& a) {
        openLink(text(a, 0));
        return Value{};
    });
    add(lib, "showTipsDialog", "(Ljava/lang/String;)V", [](const Args& a) {
        DesktopOverlay::showDialog(text(a, 0), {{buttonText("ok"), nullptr}});
        return Value{};
    });
    add(lib, "showWebDialog", "(Ljava/lang/String;Ljava/lang/String;Z)V", [](const Args& a) {
        std::string url = text(a, 1);
        // Anything but a true boolean in third place counts as not forced, which leaves the player
        // the "later" button.
        bool force = a.size() > 2 && std::holds_alternative<bool>(a[2]) && std::get<bool>(a[2]);
        std::vector<DesktopOverlay::Button> buttons = {{buttonText("open"), [url] { openLink(url); }}};
        // A forced update offers no way around it but leaving.
        if (force)
            buttons.push_back({buttonText("quit"), [] { engine::Director::getInstance()->end(); }});
        else
            buttons.push_back({buttonText("later"), nullptr});
        // The overlay's back key presses the last button, so here it quits on a forced update and
        // merely closes the dialog otherwise.
        DesktopOverlay::showDialog(text(a, 0), buttons);
        return Value{};
    });
    add(lib, "showCommentDialog", "(Ljava/lang/String;)V", [](const Args& a) {
        // No store to review in here: choosing to review counts as the finished review.
        DesktopOverlay::showDialog(
            text(a, 0), {{buttonText("review"),
                          [] { Java_com_quillmoss_ccgamelibs_QMPlatformHandler_commentHandle(nullptr, nullptr); }},
                         {buttonText("later"), nullptr}});
        return Value{};
    });
    add(lib, "showShareDialog", "(Ljava/lang/String;Ljava/lang/String;)V", [](const Args& a) {
        // Joined now, because the button is pressed when the arguments are gone.
        std::string shared = text(a, 0) + " " + text(a, 1);
        DesktopOverlay::showDialog(text(a, 0),
                                   {{buttonText("share"), [shared] { QMPlatformHandler::shareGameHandle(shared); }},
                                    {buttonText("cancel"), nullptr}});
        return Value{};
    });
    add(lib, "simpleShareGame", "(Ljava/lang/String;)V", [](const Args& a) {
        copyToClipboard(text(a, 0));
        return Value{};
    });
    add(lib, "showExitView", "()V", [](const Args&) {
        // Cancel stands last, so the back key closes this dialog and does not quit the game.
        DesktopOverlay::showDialog(
            buttonText("quit_question"),
            {{buttonText("quit"), [] { engine::Director::getInstance()->end(); }}, {buttonText("cancel"), nullptr}});
        return Value{};
    });

    // An empty channel registers nothing, so the game's own default stays in force.
    if (!settings.channel.empty()) {
        std::string channel = settings.channel;
        add(game, "getChannelId", "()Ljava/lang/String;", [channel](const Args&) { return Value{channel}; });
    }
    // The desktop's interstitial network is the house one: a ready house interstitial is shown.
    add(game, "showInterstitialByAdShowType", "(I)Z",
        [](const Args&) { return Value{QMInterstitialManager::getInstance()->showQMInterstitial()}; });
    add(game, "saveScreenShot", "()V", [](const Args&) {
        // The game has just put up its confirmation; a copy that failed replaces it with the
        // failure, so the player is never told a picture was saved that was not.
        if (ScreenshotSaver::save(engine::FileUtils::getInstance()->getWritablePath() + "PrtScreen.png").empty()) {
            PromptLayer::showPrompt(QMTextManager::getInstance()->getStringByName("prtscreen_failed"),
                                    PROMPT_TOUCH_CLOSE, 0.5f);
        }
        return Value{};
    });
}

// Can be called at any time, even with nothing installed: the loop then has nothing to do, and a
// second call finds the list already cleared.
void DesktopBridge::uninstall() {
    for (const auto& [classPath, name, signature] : installed()) {
        JavaBridge::unregisterStaticMethod(classPath, name, signature);
    }
    installed().clear();
}

}  // namespace platform
