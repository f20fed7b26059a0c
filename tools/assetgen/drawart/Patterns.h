#pragma once
// The 49 seamless pattern tiles of the pattern tool. Pattern number k (0-based; file
// "pattern<k+1>.png") is painted in the colours that its particle colour suggests, each number
// with a motif of its own (bricks, flowers, dots, hearts, stars, ...). Tiles are drawn in
// unit-tile coordinates, so every resolution shows the same design, and every motif is drawn
// with its wrapped copies (the nine copies of the tile around it), so the left edge continues
// the right and the top the bottom.
#include "tools/assetgen/drawart/Surface.h"

#include <cairo.h>

namespace assetgen::drawart {

constexpr int kPatternCount = 49;
constexpr int kPatternBaseTile = 128;  // tile side in pixels in the "1.0" folder

// The tile of pattern `number` as an opaque `px` × `px` surface. With a shift the design starts
// (shiftX, shiftY) pixels further right and down; a seamless design shifted by whole pixels is the
// same tile rolled by them, which is how the tests check that the tiles join without seams.
Surface renderPatternTile(int number, int px, int shiftX = 0, int shiftY = 0);

// Tile side for a pattern folder scale ("0.5" → 64, "0.75" → 96, "1.0" → 128, "1.3" → 166).
int patternTileSize(double folderScale);

}  // namespace assetgen::drawart
