#pragma once
// Path builders on a cairo context (they add sub-paths; the caller fills or strokes). All shapes
// of one kind are traced in the same direction, so many copies in one path fill as their union
// under cairo's default winding rule (that is how the seamless tiles draw their wrapped copies).
// The circle and the rounded rectangle are the asset tool's own (CairoPaths.h).
#include "tools/assetgen/CairoPaths.h"

#include <cairo.h>

#include <utility>
#include <vector>

namespace assetgen::drawart {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x = 0, y = 0;
};

using assetgen::circle;
using assetgen::roundedRect;
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);
// A star of `points` tips between radii rOut and rIn; the first tip points at `angle` (radians,
// 0 = up). With roundness > 0 the corners are rounded by that fraction of the edge.
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double angle = 0,
          double roundness = 0);
// A heart `size` wide, centred on its bounding box, tip down.
void heart(cairo_t* cr, double cx, double cy, double size, double angle = 0);
// A leaf (pointed ellipse) of length `len` along `angle` (0 = up) and width `wid`.
void leaf(cairo_t* cr, double cx, double cy, double len, double wid, double angle);
// A drop pointing up, `size` high.
void drop(cairo_t* cr, double cx, double cy, double size, double angle = 0);
// A fluffy cloud `w` wide sitting on its base line (cx, cy is the centre of its bounding box).
void cloud(cairo_t* cr, double cx, double cy, double w);
// A regular polygon with `n` corners on radius r, first corner at `angle` (0 = up).
void regular(cairo_t* cr, double cx, double cy, double r, int n, double angle = 0);

// Calls f(dx, dy) for the nine copies of a unit tile (dx, dy in {-1, 0, 1}), centre copy first.
template <typename F>
void wrapped(F&& f) {
    f(0.0, 0.0);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) f(static_cast<double>(dx), static_cast<double>(dy));
}

}  // namespace assetgen::drawart
