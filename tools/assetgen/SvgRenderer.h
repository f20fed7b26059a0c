#pragma once
// Rasterising SVG documents with librsvg and cairo. Safe to call from several threads at once
// (each call owns its handle and surface).
#include "tools/assetgen/Raster.h"

#include <string>
#include <string_view>

namespace assetgen {

// Renders the whole document scaled into a width × height viewport (aspect kept, centred) on
// transparency. Returns straight RGBA8; on failure an empty image and `error` says why.
RgbaImage renderSvg(std::string_view svgText, int width, int height, std::string* error = nullptr);

}  // namespace assetgen
