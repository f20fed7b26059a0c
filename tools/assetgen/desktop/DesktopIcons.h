#pragma once
// The desktop's pictures of the game: the application icon in the sizes of the hicolor icon theme
// (desktop/hicolor/NxN/apps/zanzo-drawing.png, installed under share/icons) and the window's own
// icon (window-icon.png, read by the desktop program from the asset tree). Drawn from the game's
// art: the zoo pack's lion on a warm tile with a crayon stroke, each size drawn from the vectors.
#include <vector>

#include "tools/assetgen/Output.h"

namespace assetgen {

// The square sizes of the hicolor theme that the icon is made in, in pixels.
const std::vector<int>& desktopIconSizes();
// The icon's path in the tree for one size ("desktop/hicolor/48x48/apps/zanzo-drawing.png").
fs::path desktopIconPath(int size);

// Draws the icon into a size x size straight RGBA8 PNG. Empty when the art is missing.
std::string renderDesktopIcon(const fs::path& artDir, int size);

bool generateDesktopIcons(const BuildContext& ctx);

}  // namespace assetgen
