#pragma once

#include "tests/support/TempFolder.h"

#include <map>
#include <string>
#include <vector>

// A small resource folder made by a test, first on the file search paths while it lives: sheets
// with the named frames, plain pictures, the string list and the game font. With the strict
// resource check on, anything a screen asks for that the test did not provide fails the test.
class FixtureResources {
public:
    FixtureResources();
    ~FixtureResources();
    FixtureResources(const FixtureResources&) = delete;
    FixtureResources& operator=(const FixtureResources&) = delete;

    // "comm_res/x.plist" with its picture "comm_res/x.png"; every frame is a w x h block of one
    // colour, each frame its own colour.
    void addSheet(const std::string& plist, const std::vector<std::string>& frames, int w = 40, int h = 30);
    // The same frame size per frame, given by name.
    void addSheet(const std::string& plist, const std::map<std::string, std::pair<int, int>>& frames);
    void addPicture(const std::string& file, int w = 64, int h = 32);
    // "qmgameinfo_<lang>.plist" holding the texts.
    void addStrings(const std::map<std::string, std::string>& texts, const std::string& lang = "en");
    // "fonts/font_fzcyt.ttf", copied from the system's CJK font.
    void addFont();

    [[nodiscard]] const std::string& path() const { return folder.path(); }

private:
    TempFolder folder;
    std::vector<std::string> previousSearchPaths;
};
