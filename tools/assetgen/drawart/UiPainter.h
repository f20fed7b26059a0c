#pragma once
// Small painting helpers shared by the overlay art: soft drop shadows and gradients.
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Surface.h"

#include <functional>

namespace assetgen::drawart::ui {

// Paints onto `s` the blurred shadow of the shape that `path` traces (in s's pixel space), offset
// by (dx, dy) pixels. Draw it before the shape itself.
void shadow(Surface& s, const std::function<void(cairo_t*)>& path, double dx, double dy, int blur,
            Rgb colour, double opacity);

// Sets a vertical linear gradient from `top` at y0 to `bottom` at y1 as cr's source.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);

}  // namespace assetgen::drawart::ui
