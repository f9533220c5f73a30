#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum LanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageOther,
};

// What the game asks of the drawing surface before the window exists.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The application object: the device language and the background/foreground events. Going to
// the background stops the director's frame loop and then runs the background hooks (the game
// saves there); coming back restarts the loop and then runs the foreground hooks.
class Application {
public:
    static Application* getInstance();
    static void destroyInstance();

    // From the override when set (--lang), else from LC_ALL, LC_MESSAGES or LANG. An empty,
    // "C" or "POSIX" locale counts as English.
    [[nodiscard]] LanguageType getCurrentLanguage() const;
    // The two-letter code of that language ("en" for a "C" locale).
    [[nodiscard]] std::string getCurrentLanguageCode() const;
    // A locale or language code such as "zh", "fr_FR.UTF-8"; empty clears the override.
    void setLanguageOverride(const std::string& code) { languageOverride = code; }
    [[nodiscard]] static LanguageType languageFromCode(const std::string& code);

    using Hook = std::function<void()>;
    void addBackgroundHook(Hook hook) { backgroundHooks.push_back(std::move(hook)); }
    void addForegroundHook(Hook hook) { foregroundHooks.push_back(std::move(hook)); }
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    [[nodiscard]] bool isInBackground() const { return inBackground; }

    void setGLContextAttrs(const GLContextAttrs& attrs) { glContextAttrs = attrs; }
    [[nodiscard]] const GLContextAttrs& getGLContextAttrs() const { return glContextAttrs; }

private:
    [[nodiscard]] std::string localeCode() const;

    std::string languageOverride;
    std::vector<Hook> backgroundHooks;
    std::vector<Hook> foregroundHooks;
    bool inBackground = false;
    GLContextAttrs glContextAttrs;
};

}  // namespace engine
