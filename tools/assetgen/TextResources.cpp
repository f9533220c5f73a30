#include "tools/assetgen/TextResources.h"

#include "tools/assetgen/sound/FileWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// From the Debian package fonts-droid-fallback: Latin and CJK in one face.
constexpr const char* kFontSource = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
constexpr const char* kFontTarget = "fonts/font_fzcyt.ttf";

}  // namespace

bool copyTextResources(const std::string& outDir, const std::string& assetsDir,
                       std::vector<std::string>& writtenFiles) {
    bool all = true;
    if (sound::FileWriter::copy(kFontSource, outDir + "/" + kFontTarget)) {
        writtenFiles.emplace_back(kFontTarget);
    } else {
        std::fprintf(stderr, "assetgen: the font needs the package fonts-droid-fallback\n");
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
        if (sound::FileWriter::copy(assetsDir + "/strings/" + name, outDir + "/" + name)) writtenFiles.push_back(name);
        else all = false;
    }
    return all;
}
