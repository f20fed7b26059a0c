#pragma once
// The tools overlay's art as sprite-frame atlases: the panel, the big and small buttons, the two
// popups (an atlas each), swatches, rims and the colour picker, the parts of the seven tools, and
// every pattern and shine image of the palette, the palette button, the tools popup and the tools
// button.
// Frame names and the layout are in docs/drawing-art.md (drawing/overlay/OverlayLayout.h holds the numbers).
#include "tools/assetgen/drawart/Atlas.h"
#include "tools/assetgen/drawart/ToolArt.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen::drawart {

struct AtlasRecipe {
    std::string plist;                               // e.g. "drawing/tools-layer.plist"
    std::function<std::vector<AtlasFrame>()> frames;  // draws the frames
};

const std::vector<AtlasRecipe>& overlayAtlases();

// "tool parts/popup/marker_color.png", "tool parts/icon/fill_outline.png", ... (tools 0..4).
std::string toolPartFrameName(int tool, ToolPart part, bool iconLook);

}  // namespace assetgen::drawart
