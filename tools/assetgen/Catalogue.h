#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

// Language of the writing on a picture: the plain name carries Chinese, the "_en" name English.
enum class Lang { Zh, En };

using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct FrameEntry {
    std::string name;  // frame name as the game asks for it, e.g. "bird_0_0_0.png"
    int w = 0;
    int h = 0;
    DrawFn draw;
};

struct SheetEntry {
    std::string path;  // "comm_res/birds_0" (the sheet is path + ".plist" and path + ".png")
    std::vector<FrameEntry> frames;
};

struct PictureEntry {
    std::string path;  // "imgs/menu_bg.png"
    int w = 0;
    int h = 0;
    DrawFn draw;
};

// Every sheet, frame and standalone picture the game loads, with its size and its drawing; the
// generator, the manifest and the preview all read this one table.
class Catalogue {
public:
    static const Catalogue& instance();

    std::vector<SheetEntry> sheets;
    std::vector<PictureEntry> pictures;

private:
    Catalogue();
};
