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

// The tile of shine `number`, `px` × `px` pixels (flakes keep their pixel size at every tile
// size, so a bigger tile holds more of them). A shift works as for the pattern tiles.
Surface renderShineTile(int number, int px, int shiftX = 0, int shiftY = 0);

}  // namespace assetgen::drawart
