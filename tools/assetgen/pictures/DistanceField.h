#pragma once
// Exact Euclidean distances on a pixel grid (the two-pass transform of Felzenszwalb and
// Huttenlocher): for every pixel, the squared distance in pixels to the nearest marked pixel.
#include "tools/assetgen/Raster.h"

#include <cstdint>
#include <vector>

namespace assetgen::pictures {

// `marked` is width × height, non-zero for the pixels distances are measured to. Unmarked
// pixels far from every mark (or all of them, when nothing is marked) get a value larger than
// any distance on the grid.
Grid<float> squaredDistanceToMarked(const Grid<uint8_t>& marked);

}  // namespace assetgen::pictures
