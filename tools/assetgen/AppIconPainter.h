#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// The game's icon for desktop menus: the golden bird flying into a net over the day sky, drawn
// from the same painters as the game's sprites.
class AppIconPainter {
public:
    // The square sizes of the hicolor icon theme that menus and docks ask for.
    static const std::vector<int>& sizes();
    static void draw(cairo_t* cr, double size);
    // Writes dir/hicolor/<n>x<n>/apps/<name>.png for every size; false, with error set, when a
    // file cannot be written.
    static bool writeAll(const std::string& dir, const std::string& name, std::string& error);
};
