#pragma once
// The tools overlay put together from its frames at the documented layout, as the colouring page
// would show it, for the contact sheet: the panel with the tools popup open, with the palette
// popup open (colours, patterns, shines), and the big buttons in all their looks.
#include "tools/assetgen/Output.h"
#include "tools/assetgen/drawart/Surface.h"

#include <string>
#include <utility>
#include <vector>

namespace assetgen::drawart {

// Reads the atlases from ctx.outDir (they must have been written).
std::vector<std::pair<std::string, Surface>> overlayMockupSections(const BuildContext& ctx);

}  // namespace assetgen::drawart
