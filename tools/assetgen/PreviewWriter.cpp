/*
 * Lays finished canvases out as labelled contact sheets and saves each sheet as a PNG. Both public
 * methods reduce their input to two parallel vectors, names and borrowed canvas pointers, and pass
 * them to one grid routine that does the drawing. The caller keeps ownership of the canvases,
 * which must be non-null. A failed save returns false with a message in error; on success error is
 * left untouched.
 */
#include "tools/assetgen/PreviewWriter.h"

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCell = 200;
constexpr int kLabel = 34;

void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Tiles start at the area's own corner and may overrun it on the right and bottom; the clip
    // cuts off the excess.
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            double v = ((i + j) % 2) ? 0.80 : 0.62;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

bool writeGrid(const std::string& file, const std::string& title, const std::vector<std::string>& names,
               const std::vector<const Canvas*>& pics, int cell, std::string& error) {
    int n = static_cast<int>(pics.size());
    // As many columns as fit in 2400 px, but no more than there are pictures: a 200 px cell allows
    // 12, a 400 px cell 6. The lower bound of 1 keeps the division below valid for an empty list,
    // which yields only the title strip.
    int cols = std::max(1, std::min(n, 2400 / cell));
    int rows = (n + cols - 1) / cols;
    int W = cols * cell, H = 40 + rows * (cell + kLabel);
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    Text::Style head;
    head.shadow = 0;
    Text::draw(cr, title, W / 2.0, 20, 22, head);
    for (int i = 0; i < n; ++i) {
        double x = (i % cols) * cell, y = 40 + (i / cols) * (cell + kLabel);
        checker(cr, x + 4, y + 4, cell - 8, cell - 8);
        const Canvas& c = *pics[i];
        // Small frames are shown up to twice their size so details can be judged.
        double s = std::min(2.0, std::min((cell - 8.0) / c.width(), (cell - 8.0) / c.height()));
        cairo_save(cr);
        cairo_translate(cr, x + cell / 2.0 - c.width() * s / 2, y + cell / 2.0 - c.height() * s / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, c.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        Text::Style small;
        small.shadow = 0;
        small.bold = false;
        std::string size = std::to_string(c.width()) + "x" + std::to_string(c.height());
        double px = Text::fit(names[i], 13, cell - 6, 18, false);
        Text::draw(cr, names[i], x + cell / 2.0, y + cell + 9, px, small);
        small.top = small.bottom = Rgba::hex(0xa8c8ff);
        Text::draw(cr, size, x + cell / 2.0, y + cell + 25, 12, small);
    }
    if (!out.savePng(file)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

// Turns a/b into a_b, so the preview lands directly in dir and needs no subfolder.
std::string flat(const std::string& path) {
    std::string s = path;
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
}

}  // namespace

bool PreviewWriter::writeSheet(const std::string& dir, const SheetEntry& sheet,
                               const std::vector<std::unique_ptr<Canvas>>& frames, std::string& error) {
    std::vector<std::string> names;
    std::vector<const Canvas*> pics;
    // Names are matched to frames by index, so sheet.frames needs at least as many entries as
    // frames.
    for (size_t i = 0; i < frames.size(); ++i) {
        names.push_back(sheet.frames[i].name);
        pics.push_back(frames[i].get());
    }
    return writeGrid(dir + "/" + flat(sheet.path) + ".png", sheet.path, names, pics, kCell, error);
}

bool PreviewWriter::writePictures(const std::string& dir, const std::vector<PictureEntry>& pictures,
                                  const std::vector<std::unique_ptr<Canvas>>& drawn, std::string& error) {
    std::vector<std::string> names;
    std::vector<const Canvas*> pics;
    // Here the loop runs over pictures, so drawn must hold a canvas for each of them.
    for (size_t i = 0; i < pictures.size(); ++i) {
        names.push_back(pictures[i].path);
        pics.push_back(drawn[i].get());
    }
    return writeGrid(dir + "/pictures.png", "standalone pictures", names, pics, 400, error);
}
