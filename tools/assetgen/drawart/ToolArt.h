#pragma once
// The seven tools of the tools popup and the tools button: marker, pencil, brush, spray can, paint
// can (fill), magic wand (shine) and paint roller (pattern).
//
// Tools 0..4 are drawn as separate layers that the overlay stacks and tints:
//   Base    (z 0, untinted)  neutral materials: wood, metal, bristles, labels, with their own lines
//   Color   (z 1, tag 0)     white / light grey where the chosen palette colour goes
//   Outline (z 2, tag 1)     white contour lines and shading that take the outline colour
//   Gloss   (z 3, untinted)  soft white highlights
// Tools 5 and 6 are complete images carrying a shine or pattern (no tinting).
//
// Two looks: the popup look stands the tool upright in a kToolFrameW × kToolFrameH frame (foot at
// the bottom edge); the icon look tilts it by 40° and cuts it to a disc for the tools button
// (kIconFrame × kIconFrame). All layers of one look share one frame size, so they line up.
#include "tools/assetgen/drawart/Surface.h"

namespace assetgen::drawart {

enum class ToolPart { Base, Color, Outline, Gloss };

constexpr int kToolCount = 7;
const char* toolName(int tool);      // "marker", "pencil", "brush", "spray", "fill", "shine", "pattern"
const char* partName(ToolPart part);  // "base", "color", "outline", "gloss"

// One layer of tool 0..4.
Surface renderToolPart(int tool, ToolPart part, bool iconLook);

// Tool 5 (shine, the wand) with shine number n, or tool 6 (pattern, the roller) with pattern number n.
Surface renderFancyTool(int tool, int number, bool iconLook);

}  // namespace assetgen::drawart
