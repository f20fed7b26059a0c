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

// The overlay's atlases: its own, the two popups', the pattern and shine swatches', then the
// tools' images of each pattern and shine on a small atlas per colour (toolsAtlasPlist), so that
// a colour chosen in the game reads only its own two images.
const std::vector<AtlasRecipe>& overlayAtlases();

// "drawing/patterns-tools-12.plist": the tools popup's image and the tools button's icon of
// pattern (or shine) number 1..49, as drawing/overlay/OverlayFrames.h looks them up.
std::string toolsAtlasPlist(bool pattern, int number);

// "tool parts/popup/marker_color.png", "tool parts/icon/fill_outline.png", ... (tools 0..4).
std::string toolPartFrameName(int tool, ToolPart part, bool iconLook);

}  // namespace assetgen::drawart
