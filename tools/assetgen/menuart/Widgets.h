#pragma once
// The shared look of the game's buttons and panels: raised "candy" faces with a darker lip, a top
// gloss and a soft drop shadow; pressed faces sink onto their lip. Pixels, y down.
#include <functional>

#include "tools/assetgen/menuart/Paint.h"

namespace assetgen::menuart {

// The colours of the game (bright, friendly, readable on the sky blue of the main menu).
namespace palette {
inline constexpr Rgb sky = rgb(0x84d6f5);
inline constexpr Rgb ink = rgb(0x3c3851);      // dark text of the parents' area
inline constexpr Rgb accent = rgb(0x7c73a3);   // purple of the parents' area
inline constexpr Rgb red = rgb(0xff5a5f);
inline constexpr Rgb orange = rgb(0xff9f1c);
inline constexpr Rgb yellow = rgb(0xffd23f);
inline constexpr Rgb green = rgb(0x5bc236);
inline constexpr Rgb teal = rgb(0x2ec4b6);
inline constexpr Rgb blue = rgb(0x3a86ff);
inline constexpr Rgb purple = rgb(0x8e5cf7);
inline constexpr Rgb pink = rgb(0xff6fb5);
inline constexpr Rgb white = rgb(0xffffff);
}  // namespace palette

using PathFn = std::function<void(cairo_t*)>;

// Paints a soft shadow of the shape `path` draws, moved down by dy, on a `w` x `h` target.
void dropShadow(cairo_t* cr, int w, int h, const PathFn& path, double dy, double blur, double alpha,
                Rgb color = rgb(0x1d1838));

// A raised button face in the box (x, y, w, h): the face covers the box minus `lip` pixels at the
// bottom, where a darker band shows its thickness; `pressed` sinks the face onto the lip and
// darkens it. `shape` draws the outline of a face of the given box.
using ShapeFn = std::function<void(cairo_t*, double x, double y, double w, double h)>;
void candyFace(cairo_t* cr, const ShapeFn& shape, double x, double y, double w, double h, Rgb base, bool pressed,
               double lip);

ShapeFn roundedShape(double radius);  // rounded rectangles with that corner radius
ShapeFn ovalShape();                  // ellipses filling the box

// A thick rounded stroke along the points (a chevron, a check mark, an arrow shaft).
void strokeLine(cairo_t* cr, std::initializer_list<std::pair<double, double>> points, double width, Rgb color,
                double alpha = 1.0);

}  // namespace assetgen::menuart
