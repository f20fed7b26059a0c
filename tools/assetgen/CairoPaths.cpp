/*
 * Appends closed circle and rounded-rectangle outlines to the caller's cairo path, leaving
 * painting to the caller.
 */
#include "tools/assetgen/CairoPaths.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A 10 × 4 box asked for r = 5 gets r = 2, so opposite corners never overlap; a negative
    // radius becomes 0.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    // cairo_arc joins its start to the current point with a line, so the four arcs also draw the
    // straight sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace assetgen
