/*
 * Holds a lazily created application object that reports the user's language and handles moves to
 * and from the background. Language queries take a locale string from the override or the
 * environment and reduce it to its leading letters. The background calls flip a shared flag, stop
 * or start the Director's animation, then run the registered hooks.
 */
#include "engine/app/Application.h"

#include "engine/app/Director.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
Application* instance = nullptr;
}

Application* Application::getInstance() {
    if (!instance) instance = new Application();
    return instance;
}

void Application::destroyInstance() {
    delete instance;
    // Cleared so that a later getInstance creates a new object instead of returning the deleted
    // one.
    instance = nullptr;
}

std::string Application::localeCode() const {
    if (!languageOverride.empty()) return languageOverride;
    // LC_ALL comes first because it overrides the others; an empty value counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

LanguageType Application::languageFromCode(const std::string& code) {
    std::string lang;
    for (char c : code) {
        // Stops at the first non-letter, so "zh_CN.UTF-8" gives "zh".
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lang.empty() || lang == "c" || lang == "posix" || lang == "en") return kLanguageEnglish;
    if (lang == "zh") return kLanguageChinese;
    if (lang == "fr") return kLanguageFrench;
    if (lang == "ru") return kLanguageRussian;
    if (lang == "ko") return kLanguageKorean;
    if (lang == "ja") return kLanguageJapanese;
    return kLanguageOther;
}

LanguageType Application::getCurrentLanguage() const { return languageFromCode(localeCode()); }

std::string Application::getCurrentLanguageCode() const {
    switch (getCurrentLanguage()) {
        case kLanguageEnglish: return "en";
        case kLanguageChinese: return "zh";
        case kLanguageFrench: return "fr";
        case kLanguageRussian: return "ru";
        case kLanguageKorean: return "ko";
        case kLanguageJapanese: return "ja";
        case kLanguageOther: break;
    }
    // Languages without their own enum value are returned as their leading letters: "de_DE" gives
    // "de".
    std::string code = localeCode();
    std::string lang;
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang;
}

void Application::applicationDidEnterBackground() {
    // A repeated notice is ignored, so the hooks run once per change.
    if (inBackground) return;
    inBackground = true;
    Director::getInstance()->stopAnimation();
    // Iterates over a copy, so a hook that changes the list doesn't disturb the loop.
    std::vector<Hook> hooks = backgroundHooks;
    for (auto& hook : hooks) hook();
}

void Application::applicationWillEnterForeground() {
    if (!inBackground) return;
    inBackground = false;
    Director::getInstance()->startAnimation();
    std::vector<Hook> hooks = foregroundHooks;
    for (auto& hook : hooks) hook();
}

}  // namespace engine
