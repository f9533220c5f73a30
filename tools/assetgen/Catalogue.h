#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

// Language of the writing on a picture: the plain name carries Chinese, the "_en" name English.
enum class Lang { Zh, En };

using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

// How a picture meets its frame's edge. Sprites that float over a scene (birds, shots, nets, coins,
// effects, particles) keep a clear ring so the frame's outline never shows on the sky or as a cut
// wing tip; backgrounds, bars, panels, tiles and plates fill their frame and may touch it.
enum class Edge { Touch, Clear };
inline constexpr int kClearMargin = 2;  // width of the clear ring in pixels
inline constexpr int kClearAlpha = 4;   // the most alpha a pixel of that ring may carry

struct FrameEntry {
    std::string name;  // frame name as the game asks for it, e.g. "bird_0_0_0.png"
    int w = 0;
    int h = 0;
    DrawFn draw;
    Edge edge = Edge::Touch;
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
    Edge edge = Edge::Touch;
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
