#pragma once
// A contact sheet of all the drawing art for people to look at: the assembled overlay with both
// popups open, buttons, tools, every pattern and shine, the pattern and shine images, the stamps
// and sample strokes drawn with them, the hint and the particle star. Written outside the asset
// tree (the game never reads it); its sections also go to <sheet folder>/drawing-art/*.png.
#include "tools/assetgen/Output.h"

namespace assetgen::drawart {

bool writeContactSheet(const BuildContext& ctx, const fs::path& path);

}  // namespace assetgen::drawart
