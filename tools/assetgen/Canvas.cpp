/*
 * Pairs a cairo image surface with the context that draws on it, writes the surface out as PNG and
 * copies one canvas into another.
 */
#include "tools/assetgen/Canvas.h"

Canvas::Canvas(int width, int height)
    : w(width),
      h(height),
      target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context(cairo_create(target)) {
    cairo_set_antialias(context, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(context);
    cairo_surface_destroy(target);
}

bool Canvas::savePng(const std::string& path) const {
    cairo_surface_flush(target);
    return cairo_surface_write_to_png(target, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void Canvas::blit(const Canvas& source, int x, int y) {
    cairo_save(context);
    // SOURCE replaces the covered pixels, alpha included, so clear parts of the source also wipe
    // what was there.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, source.surface(), x, y);
    cairo_rectangle(context, x, y, source.width(), source.height());
    cairo_fill(context);
    cairo_restore(context);
}
