/*
 * Paints the application icon from shapes shared with the sprite painters and writes it as a set
 * of PNG files. writeAll() calls draw() on a new canvas for each entry of sizes(), so a small icon
 * is drawn afresh with less detail instead of being shrunk from a large one.
 */
#include "tools/assetgen/AppIconPainter.h"

#include "tools/assetgen/BirdPainter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/WeaponPainter.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr int GOLDEN_BIRD = 11;

}  // namespace

const std::vector<int>& AppIconPainter::sizes() {
    static const std::vector<int> list = {16, 24, 32, 48, 64, 128, 256, 512};
    return list;
}

void AppIconPainter::draw(cairo_t* cr, double size) {
    // A rounded tile of day sky with a soft sun, inset a little as icon themes do.
    const double inset = size * 0.04, side = size - 2 * inset, radius = side * 0.2;
    Paint::roundRect(cr, inset, inset, side, side, radius);
    Paint::fillVertical(cr, inset, inset + side, Rgba::hex(0x3f9be8), Rgba::hex(0xbfe8ff));
    cairo_save(cr);
    cairo_clip(cr);
    Paint::glow(cr, inset + side * 0.78, inset + side * 0.2, side * 0.35, Rgba::hex(0xfff3b0, 0.8));
    cairo_restore(cr);
    // cairo_clip used up the tile's path and cairo_restore does not bring a path back, so the
    // outline has to build it again.
    Paint::roundRect(cr, inset, inset, side, side, radius);
    Paint::stroke(cr, std::max(1.0, size / 48), Rgba::hex(0x1d3557));
    cairo_new_path(cr);

    // The bird, flying up and to the right, large enough to read at 16 pixels.
    int bw = 0, bh = 0;
    BirdPainter::size(GOLDEN_BIRD, bw, bh);
    // The bird's longer side takes 78% of the tile: at size 100 the tile is 92 wide, so 196 units
    // are scaled by 0.366 to about 72 pixels.
    const double scale = side * 0.78 / std::max(bw, bh);
    cairo_save(cr);
    cairo_translate(cr, size * 0.47, size * 0.53);
    cairo_rotate(cr, M_PI / 7);
    cairo_scale(cr, scale, scale);
    // Cairo applies these transforms in reverse order: the bird is centred on the origin, then
    // scaled, turned about its middle and moved into place.
    cairo_translate(cr, -bw / 2.0, -bh / 2.0);
    BirdPainter::bird(cr, bw, bh, GOLDEN_BIRD, BirdPainter::Flap, 1, 4);
    cairo_restore(cr);

    // The net closing on it from the top right; left out where it would only blur the bird.
    if (size >= 32) {
        int nw = 0, nh = 0;
        WeaponPainter::netSize(0, 2, nw, nh);
        const double netSide = side * 0.5;
        cairo_save(cr);
        cairo_translate(cr, size * 0.68, size * 0.32);
        cairo_scale(cr, netSide / nw, netSide / nh);
        cairo_translate(cr, -nw / 2.0, -nh / 2.0);
        WeaponPainter::net(cr, nw, nh, 0, 2);
        cairo_restore(cr);
    }
}

bool AppIconPainter::writeAll(const std::string& dir, const std::string& name, std::string& error) {
    for (int size : sizes()) {
        const std::string sub = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(dir) / "hicolor" / sub / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        Canvas canvas(size, size);
        draw(canvas.cr(), size);
        cairo_surface_flush(canvas.surface());
        const std::string file = (folder / (name + ".png")).string();
        // A folder that could not be created is reported here like a failed save. The first
        // failure ends the loop and leaves the icons written so far.
        if (ec || !canvas.savePng(file)) {
            error = "cannot write " + file;
            return false;
        }
    }
    return true;
}
