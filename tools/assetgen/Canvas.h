#pragma once

#include <cairo.h>

#include <string>

// One ARGB picture being drawn with cairo (y grows downward, origin top-left).
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] cairo_t* cr() const { return context; }
    [[nodiscard]] cairo_surface_t* surface() const { return target; }
    [[nodiscard]] int width() const { return w; }
    [[nodiscard]] int height() const { return h; }

    // Writes the picture as PNG with alpha; false when the file cannot be written.
    bool savePng(const std::string& path) const;
    // Copies another canvas in with its top-left corner at (x, y).
    void blit(const Canvas& source, int x, int y);

private:
    int w;
    int h;
    cairo_surface_t* target;
    cairo_t* context;
};
