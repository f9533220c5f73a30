#include "tools/assetgen/TextResources.h"

#include "tools/assetgen/sound/FileWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// From the Debian package fonts-wqy-microhei: Latin and CJK in one face, so every label can
// use the one game font. (The Droid fallback face has CJK only and would show English as boxes.)
// The file is a collection; its first face is the regular one, which is what TTF loaders open.
constexpr const char* kFontSource = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kFontTarget = "fonts/font_fzcyt.ttf";

// From the Debian package fonts-ipafont-gothic: Japanese shapes of the ideographs, which the
// game font draws in their Chinese forms; labels prefer it for ideographs and kana in Japanese.
constexpr const char* kJapaneseFontSource = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kJapaneseFontTarget = "fonts/font_ja.ttf";

}  // namespace

bool copyTextResources(const std::string& outDir, const std::string& assetsDir,
                       std::vector<std::string>& writtenFiles) {
    bool all = true;
    if (sound::FileWriter::copy(kFontSource, outDir + "/" + kFontTarget)) {
        writtenFiles.emplace_back(kFontTarget);
    } else {
        std::fprintf(stderr, "assetgen: the font needs the package fonts-wqy-microhei\n");
        all = false;
    }
    if (sound::FileWriter::copy(kJapaneseFontSource, outDir + "/" + kJapaneseFontTarget)) {
        writtenFiles.emplace_back(kJapaneseFontTarget);
    } else {
        std::fprintf(stderr, "assetgen: the Japanese font needs the package fonts-ipafont-gothic\n");
        all = false;
    }

    std::vector<std::string> lists;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir + "/strings", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".plist")
            lists.push_back(entry.path().filename().string());
    if (ec || lists.empty()) {
        std::fprintf(stderr, "assetgen: no string lists in %s/strings\n", assetsDir.c_str());
        return false;
    }
    std::sort(lists.begin(), lists.end());
    for (const auto& name : lists) {
        if (sound::FileWriter::copy(assetsDir + "/strings/" + name, outDir + "/" + name))
            writtenFiles.push_back(name);
        else
            all = false;
    }
    return all;
}
