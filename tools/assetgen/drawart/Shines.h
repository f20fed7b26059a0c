#pragma once
// The 49 glitter tiles of the shine tool ("drawing/shines/shine<n+1>.png"). Shine number n
// sparkles in the palette colour of the position that shows it (the inverse of the shines order):
// a base of that colour strewn with flakes of lighter and darker tones and a few white twinkles.
// Seamless like the pattern tiles.
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Surface.h"

#include <cairo.h>

namespace assetgen::drawart {

constexpr int kShineCount = 49;
constexpr int kShineTile = 128;  // tile side in pixels

Rgb shineColour(int number);  // palette colour of the position showing shine `number`

// Draws shine `number` into the unit square of cr's user space; `px` is the tile's side in pixels,
// which sets how many flakes fit (flakes keep their pixel size at every tile size).
void drawShineTile(cairo_t* cr, int number, int px);
Surface renderShineTile(int number, int px);

}  // namespace assetgen::drawart
