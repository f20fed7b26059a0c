/*
 * Draws drop shadows by way of a scratch surface and sets vertical gradients as a cairo source,
 * both from 0 to 255 colour values scaled to cairo's 0 to 1.
 */
#include "tools/assetgen/drawart/UiPainter.h"

namespace assetgen::drawart::ui {

void shadow(Surface& s, const std::function<void(cairo_t*)>& path, double dx, double dy, int blur,
            Rgb colour, double opacity) {
    Surface shape(s.width(), s.height());
    cairo_t* cr = shape.cr();
    cairo_new_path(cr);
    path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    paintShadow(s.cr(), shape, 0, 0, dx, dy, blur, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, opacity);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern, so this gives up only ours.
    cairo_pattern_destroy(g);
}

}  // namespace assetgen::drawart::ui
