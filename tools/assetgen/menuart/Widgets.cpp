/*
 * Draws the buttons' and panels' parts with cairo. Outlines are passed in as functions that only
 * add a path, and the painters here call them as often as they need and then fill, stroke or clip
 * the result. A shape function must therefore leave the transform as it found it and paint nothing
 * itself.
 */
#include "tools/assetgen/menuart/Widgets.h"

#include <algorithm>
#include <cmath>

namespace assetgen::menuart {

void dropShadow(cairo_t* cr, int w, int h, const PathFn& path, double dy, double blur, double alpha, Rgb color) {
    Surface mask = Surface::a8(w, h);
    {
        // The pen lives only in this block, so drawing on the mask has ended before the shadow is
        // made from it.
        Pen m(mask);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        path(m);
        cairo_fill(m);
    }
    paintShadow(cr, mask, 0, dy, blur, color, alpha);
}

void candyFace(cairo_t* cr, const ShapeFn& shape, double x, double y, double w, double h, Rgb base, bool pressed,
               double lip) {
    const Rgb face = pressed ? darker(base, 0.12) : base;
    const Rgb edge = darker(base, pressed ? 0.38 : 0.3);
    const double top = pressed ? y + lip * 0.75 : y;
    // With h = 100 and lip = 10 the face is 90 high. Unpressed it covers y to y + 90 and leaves a
    // 10 pixel band; pressed it starts at y + 7.5 and leaves 2.5.
    const double faceH = h - lip;
    // The lip: the whole shape in the edge colour, the face drawn over it leaves its bottom band.
    shape(cr, x, y + lip, w, faceH);
    setColor(cr, edge);
    cairo_fill(cr);
    shape(cr, x, top, w, faceH);
    setVerticalGradient(cr, top, top + faceH, lighter(face, 0.28), face);
    cairo_fill(cr);
    // A thin darker rim keeps the face crisp on light backgrounds.
    shape(cr, x + 1, top + 1, w - 2, faceH - 2);
    setColor(cr, darker(face, 0.18), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Gloss over the upper part of the face.
    cairo_save(cr);
    shape(cr, x, top, w, faceH);
    // The clip keeps the gloss inside the face's outline; the restore below removes it again for
    // the caller.
    cairo_clip(cr);
    const double gx = x + w * 0.08, gy = top + faceH * 0.07, gw = w * 0.84, gh = faceH * 0.42;
    shape(cr, gx, gy, gw, gh);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, gy, 0, gy + gh);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, pressed ? 0.22 : 0.42);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can go before the fill.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_restore(cr);
}

ShapeFn roundedShape(double radius) {
    return [radius](cairo_t* cr, double x, double y, double w, double h) { roundedRect(cr, x, y, w, h, radius); };
}

ShapeFn ovalShape() {
    return [](cairo_t* cr, double x, double y, double w, double h) {
        // The path is a unit circle under a scaled transform. Restoring before the caller strokes
        // keeps the line width even, while the path keeps its stretched form. w and h must not be
        // zero, as cairo rejects a scale of zero.
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_scale(cr, w / 2, h / 2);
        // Without a new sub-path, cairo would join the current point to the start of the arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
}

void strokeLine(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, double width, Rgb color,
                double alpha) {
    // Drops any path left in the context, which would otherwise be stroked too. A single point
    // draws nothing, since it adds no segment.
    cairo_new_path(cr);
    bool first = true;
    for (const auto& [px, py] : points) {
        if (first) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
        first = false;
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, color, alpha);
    cairo_stroke(cr);
}

}  // namespace assetgen::menuart
