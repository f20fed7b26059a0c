#pragma once
// OpenMoji colour pictures (node_modules/openmoji/color/svg/<HEX>.svg, a 72-unit view box)
// rendered with librsvg: the menu scenes' characters and props.
#include <filesystem>
#include <string>

#include "tools/assetgen/menuart/Paint.h"

namespace assetgen::menuart {

// The SVG file of an emoji by its hexcode ("1F981"), under the OpenMoji package folder.
std::filesystem::path emojiFile(const std::filesystem::path& artDir, const std::string& hexcode);

// Draws the emoji's whole 72-unit view box into the square (x, y, size, size) of `cr`. False with a
// message on stderr when the file is missing or unreadable.
bool drawEmoji(cairo_t* cr, const std::filesystem::path& artDir, const std::string& hexcode, double x, double y,
               double size);

// The emoji alone on a transparent surface, trimmed to its drawn pixels, scaled so that the view
// box is `boxSize` pixels. Empty when it cannot be drawn.
Surface renderEmoji(const std::filesystem::path& artDir, const std::string& hexcode, double boxSize);

}  // namespace assetgen::menuart
