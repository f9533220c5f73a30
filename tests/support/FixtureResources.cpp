/*
 * Builds a throwaway resource folder and puts it ahead of the usual search paths until the object
 * is destroyed. Sheets are made by laying the frames side by side in one picture while the plist
 * describing them is written in step. Pictures, string lists and a font go into the same folder.
 * Picture files that cannot be written throw, so a test does not go on with half its resources.
 */
#include "tests/support/FixtureResources.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"

#include <filesystem>
#include <stdexcept>

namespace {

// Works character by character, so an ampersand it has just written is never escaped again:
// "a<b&c" becomes "a&lt;b&amp;c". Quotes stay as they are, which is enough for element content but
// not for attributes.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Leaves the plist and its outer dict open. Each writer must close both at the end of its own
// text.
const char* const plistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";

}  // namespace

FixtureResources::FixtureResources() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    previousSearchPaths = files->getSearchPaths();
    std::vector<std::string> paths = {folder.path()};
    // The folder stands before the earlier paths, so a fixture file hides a real one of the same
    // name while other files are still found.
    paths.insert(paths.end(), previousSearchPaths.begin(), previousSearchPaths.end());
    files->setSearchPaths(paths);
}

// The paths are restored in the destructor's body, before the folder member is destroyed, so the
// search list does not point at a removed folder.
FixtureResources::~FixtureResources() { engine::FileUtils::getInstance()->setSearchPaths(previousSearchPaths); }

void FixtureResources::addSheet(const std::string& plist, const std::vector<std::string>& frames, int w, int h) {
    std::map<std::string, std::pair<int, int>> sized;
    // Going through a map folds repeated names into one frame and lays the frames out in name
    // order, not in the caller's order.
    for (const std::string& name : frames) sized[name] = {w, h};
    addSheet(plist, sized);
}

void FixtureResources::addSheet(const std::string& plist, const std::map<std::string, std::pair<int, int>>& frames) {
    // The last six characters are cut off unchecked, so the name must end in ".plist". From
    // "comm_res/x.plist" come the base "comm_res/x" and the picture name "x.png", which is stored
    // without its folder.
    std::string base = plist.substr(0, plist.size() - std::string(".plist").size());
    std::string pictureName = std::filesystem::path(base + ".png").filename().string();
    // The first pass sums the widths and takes the largest height. Starting the height at 1 and
    // raising the width to at least 1 gives an empty sheet a valid 1 x 1 picture.
    int width = 0, height = 1;
    for (const auto& [name, size] : frames) {
        width += size.first;
        height = std::max(height, size.second);
    }
    engine::Image picture(std::max(width, 1), height);
    std::string xml = std::string(plistHead) + "  <key>frames</key>\n  <dict>\n";
    int x = 0, index = 0;
    for (const auto& [name, size] : frames) {
        auto [w, h] = size;
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                uint8_t* p = picture.at(x + px, py);
                // The casts wrap modulo 256: frame 0 gets red 40, frame 1 gets 93 and frame 5 gets
                // 305 - 256 = 49. As 53 is odd, red alone does not repeat within 256 frames.
                p[0] = static_cast<uint8_t>(40 + 53 * index);
                p[1] = static_cast<uint8_t>(200 - 31 * index);
                p[2] = static_cast<uint8_t>(90 + 17 * index);
                p[3] = 255;
            }
        }
        std::string wh = std::to_string(w) + "," + std::to_string(h);
        xml += "    <key>" + escapeXml(name) + "</key>\n    <dict>\n";
        // Two frames of 40 x 30 get "{{0,0},{40,30}}" and "{{40,0},{40,30}}" in a picture of 80 x
        // 30. The offset and source size below say that nothing was trimmed.
        xml += "      <key>frame</key><string>{{" + std::to_string(x) + ",0},{" + wh + "}}</string>\n";
        xml += "      <key>offset</key><string>{0,0}</string>\n";
        xml += "      <key>rotated</key><false/>\n";
        xml += "      <key>sourceColorRect</key><string>{{0,0},{" + wh + "}}</string>\n";
        xml += "      <key>sourceSize</key><string>{" + wh + "}</string>\n    </dict>\n";
        x += w;
        ++index;
    }
    xml += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n";
    xml += "    <key>textureFileName</key><string>" + escapeXml(pictureName) + "</string>\n";
    xml += "    <key>size</key><string>{" + std::to_string(picture.width) + "," + std::to_string(picture.height) +
           "}</string>\n  </dict>\n</dict>\n</plist>\n";
    // The name may hold a subfolder, and opening a file for writing does not create one.
    std::filesystem::create_directories(std::filesystem::path(folder.file(plist)).parent_path());
    folder.write(plist, xml);
    if (!picture.savePng(folder.file(base + ".png"))) throw std::runtime_error("could not write " + base + ".png");
}

void FixtureResources::addPicture(const std::string& file, int w, int h) {
    engine::Image picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = picture.at(x, y);
            p[0] = 200;
            p[1] = 120;
            p[2] = 40;
            p[3] = 255;
        }
    }
    std::filesystem::create_directories(std::filesystem::path(folder.file(file)).parent_path());
    if (!picture.savePng(folder.file(file))) throw std::runtime_error("could not write " + file);
}

void FixtureResources::addStrings(const std::map<std::string, std::string>& texts, const std::string& lang) {
    std::string xml = plistHead;
    for (const auto& [name, text] : texts) {
        xml += "  <key>" + escapeXml(name) + "</key><string>" + escapeXml(text) + "</string>\n";
    }
    xml += "</dict>\n</plist>\n";
    folder.write("qmgameinfo_" + lang + ".plist", xml);
}

void FixtureResources::addFont() {
    std::filesystem::create_directories(folder.file("fonts"));
    // Throws when the system font is not installed. The overwrite option lets a test call this
    // twice.
    std::filesystem::copy_file("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                               folder.file("fonts/font_fzcyt.ttf"),
                               std::filesystem::copy_options::overwrite_existing);
}
