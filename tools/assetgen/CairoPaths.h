#pragma once
// Path builders on a cairo context shared by the drawing art and the menu art. Each starts a new
// sub-path (the caller fills or strokes) and traces in the same direction (clockwise on screen, y
// down), so many copies in one path fill as their union under cairo's default winding rule.
#include <cairo.h>

namespace assetgen {

void circle(cairo_t* cr, double cx, double cy, double r);
// `r` is clamped to 0 .. half the shorter side.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace assetgen
