#pragma once
// A deterministic rectangle packer (skyline, lowest top edge first) for texture atlases.
#include "tools/assetgen/Raster.h"

#include <vector>

namespace assetgen {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackResult {
    bool ok = false;
    int width = 0;                 // texture size in pixels, padding included
    int height = 0;
    std::vector<PixelRect> places; // per input, where its pixels go (origin top-left), unrotated
};

// Packs `sizes` with `padding` transparent pixels between any two rectangles and along the
// texture's edges, into the texture with the shortest longest side (then the smallest area) no wider or higher
// than `maxSize`.
// Fails when something does not fit. The same input always gives the same result.
PackResult packRectangles(const std::vector<PackSize>& sizes, int padding, int maxSize);

// The same packing into a texture exactly `width` wide (padding included), as low as it can be;
// `height` is what the rectangles need, padding included. Fails when a rectangle is wider than the
// texture or the height would pass `maxHeight`.
PackResult packRectanglesInWidth(const std::vector<PackSize>& sizes, int padding, int width, int maxHeight);

}  // namespace assetgen
