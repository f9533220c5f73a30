#include "ccgamelibs/QMTextManager.h"

#include "engine/app/Application.h"
#include "engine/render/TextRasterizer.h"

#include <cstdio>

namespace {

QMTextManager* instance = nullptr;

const char* fileSuffix(engine::LanguageType language) {
    switch (language) {
        case engine::kLanguageChinese: return "_zh.";
        case engine::kLanguageFrench: return "_fr.";
        case engine::kLanguageRussian: return "_ru.";
        case engine::kLanguageKorean: return "_ko.";
        case engine::kLanguageJapanese: return "_ja.";
        default: return "_en.";
    }
}

// Lets a list hold numbers and flags as well as strings. "%g" keeps six significant digits, so
// 1234567.0 becomes "1.23457e+06"; other kinds of value give "".
std::string textOf(const engine::PlistValue& value) {
    if (const std::string* s = value.asString()) return *s;
    if (const auto* i = std::get_if<int64_t>(&value.value)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&value.value)) return *b ? "true" : "false";
    if (const auto* d = std::get_if<double>(&value.value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", *d);
        return buffer;
    }
    return {};
}

}  // namespace

QMTextManager* QMTextManager::getInstance() {
    if (!instance) {
        instance = new QMTextManager();
        instance->loadQMStringData();
    }
    return instance;
}

void QMTextManager::releaseInstance() { engine::safeRelease(instance); }

std::vector<std::string> QMTextManager::fontsForLanguage(engine::LanguageType language) {
    if (language == engine::kLanguageJapanese) return {JAPANESE_FONT};
    return {};
}

void QMTextManager::loadQMStringData() {
    const engine::LanguageType language = engine::Application::getInstance()->getCurrentLanguage();
    engine::TextRasterizer::setPreferredFonts(fontsForLanguage(language));
    std::string fileName = BASE_FILE_NAME;
    // Index 10 is the dot of "qmgameinfo.plist", so French gives "qmgameinfo_fr.plist". A base
    // name of another length needs another index.
    fileName.replace(10, 1, fileSuffix(language));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fileName);
    if (path.empty() || !files->isFileExist(path)) path = files->fullPathForFilename("qmgameinfo_en.plist");
    loadedPath = path;
    // With no file resolved the dictionary is emptied, and lookups then return "".
    strings = path.empty() ? engine::PlistDict{} : files->getDictFromPlistFile(path);
}

std::string QMTextManager::getStringByName(const char* name) const {
    if (!name) return {};
    auto it = strings.find(name);
    if (it == strings.end()) return {};
    std::string text = textOf(it->second);
    // Works on a copy, so the loaded dictionary keeps its backslashes.
    return replaceAll(text, "\\", "\n");
}

std::string& QMTextManager::replaceAll(std::string& str, const std::string& from, std::string to) {
    // An empty pattern matches at every position, and the loop below would never end.
    if (from.empty()) return str;
    size_t position = 0;
    while ((position = str.find(from, position)) != std::string::npos) {
        str.replace(position, from.size(), to);
        // Steps over the inserted text: replacing "a" with "aa" in "ba" gives "baa" and stops.
        position += to.size();
    }
    return str;
}

std::string QMTextManager::getLocalImg(const char* name) const {
    std::string picture = name ? name : "";
    if (engine::Application::getInstance()->getCurrentLanguage() == engine::kLanguageChinese) return picture;
    // Expects a three-letter extension, whose dot is fourth from the end: "menu.png" has 8
    // characters, so index 4 is replaced, giving "menu_en.png". Names under four characters come
    // back unchanged.
    if (picture.size() >= 4) picture.replace(picture.size() - 4, 1, "_en.");
    return picture;
}
