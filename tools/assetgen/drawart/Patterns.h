#pragma once
// The 49 seamless pattern tiles of the pattern tool. Pattern number k (0-based; file
// "pattern<k+1>.png") is painted in the colours that its particle colour suggests, each number
// with a motif of its own (bricks, flowers, dots, hearts, stars, ...). Tiles are drawn in
// unit-tile coordinates, so every resolution shows the same design, and every motif is drawn
// with its wrapped copies, so the left edge continues the right and the top the bottom.
#include "tools/assetgen/drawart/Surface.h"

#include <cairo.h>

namespace assetgen::drawart {

constexpr int kPatternCount = 49;
constexpr int kPatternBaseTile = 128;  // tile side in pixels in the "1.0" folder

// Draws pattern `number` into the unit square [0, 1]² of cr's current user space (opaque).
void drawPatternTile(cairo_t* cr, int number);

// The tile of pattern `number` as an opaque `px` × `px` surface.
Surface renderPatternTile(int number, int px);

// Tile side for a pattern folder scale ("0.5" → 64, "0.75" → 96, "1.0" → 128, "1.3" → 166).
int patternTileSize(double folderScale);

}  // namespace assetgen::drawart
