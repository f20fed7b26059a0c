#pragma once
// Reading PNG files back (review sheets, tests): any PNG libpng reads, expanded to straight RGBA8.
#include "tools/assetgen/Raster.h"

#include <filesystem>
#include <string>

namespace assetgen {

// Decodes a PNG held in memory. On failure returns an empty image and sets `error`.
RgbaImage decodePng(const std::string& bytes, std::string* error = nullptr);

// Reads and decodes a PNG file. On failure returns an empty image and sets `error`.
RgbaImage readPngFile(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace assetgen
