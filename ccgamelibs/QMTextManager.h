#pragma once

#include "engine/app/Application.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"

#include <string>
#include <vector>

// The game's texts in the device language, and which variant of a picture with writing to
// use. Texts come from one property list per language, "qmgameinfo_<lang>.plist", with the
// English list standing in for a language that has none.
class QMTextManager : public engine::Ref {
public:
    // Created and loaded on the first call; the language is not read again afterwards.
    static QMTextManager* getInstance();
    // Drops the instance; the next getInstance loads again.
    static void releaseInstance();

    // Chooses the language's file and loads it, replacing the dictionary; labels then draw
    // ideographs and kana with the language's own face (fontsForLanguage).
    void loadQMStringData();
    // The text for `name` with every backslash turned into a line break; "" when missing.
    [[nodiscard]] std::string getStringByName(const char* name) const;
    // Replaces every occurrence of `from` left to right without rescanning inserted text.
    static std::string& replaceAll(std::string& str, const std::string& from, std::string to);
    // The plain name on a Chinese device, otherwise the "_en" variant ("a.png" -> "a_en.png").
    [[nodiscard]] std::string getLocalImg(const char* name) const;

    // The file chosen by the last load, as resolved (for diagnostics and tests).
    [[nodiscard]] const std::string& getLoadedPath() const { return loadedPath; }

    // Faces labels prefer for ideographs and kana in `language`: Japanese has its own, since
    // the game font draws them in their Chinese forms. Empty for every other language.
    [[nodiscard]] static std::vector<std::string> fontsForLanguage(engine::LanguageType language);

    static constexpr const char* BASE_FILE_NAME = "qmgameinfo.plist";
    static constexpr const char* JAPANESE_FONT = "fonts/font_ja.ttf";

private:
    QMTextManager() = default;

    engine::PlistDict strings;
    std::string loadedPath;
};
