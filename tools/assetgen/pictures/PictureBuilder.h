#pragma once
// One colouring picture from its colour SVG: the outline, the regions and the preview.
//
// The outline is the line layer in black, antialiased, on transparency, with the lines the region
// extractor drew added (closed gaps, clear colour edges). The regions come from the colour layer
// and the outline (RegionExtractor), then lose the regions the 7% hit test could not
// select (merged into a neighbour) and are limited to 50. Region r becomes the frame
// "img-P-L-(r+1).png": opaque white where the region is, transparent elsewhere, hard edges,
// trimmed to its bounds inside the square.
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Raster.h"
#include "tools/assetgen/pictures/HitTestModel.h"
#include "tools/assetgen/pictures/OpenMojiSvg.h"
#include "tools/assetgen/pictures/PageCheck.h"
#include "tools/assetgen/pictures/RegionExtractor.h"

#include <string>
#include <vector>

namespace assetgen::pictures {

struct PictureSettings {
    int size = 1080;          // side of the outline and of every region's untrimmed image, pixels
    // Side of the preview, in the menus' asset pixels (774 of them span the screen's shorter side).
    // The chooser draws a slot's saved icon, 0.3 × the screen height, scaled to the preview's
    // height; at 0.3 × 774 = 232 both show at their own resolution. The slot frame art
    // ("gallery_icon_frame.png") should leave a 232 × 232 window for it.
    int previewSize = 232;
    OutlineStyle outline{2.0};  // OpenMoji's lines are 2 units wide; thinner details are widened
    RegionRules rules;
    std::vector<HitScreen> screens = referenceScreens();
};

struct PictureResult {
    RgbaImage outline;        // size × size
    RegionMap regions;        // final partition, region 0 the background
    RgbaImage preview;        // previewSize × previewSize, the whole SVG as it is coloured
    RegionStats stats;
    int shapes = 0;           // colour shapes in the SVG
    std::vector<int> hitTestLosses;  // per merge round, how many regions the hit test lost
    std::vector<std::string> notes;  // one line per region merged because the hit test lost it
    PageQuality quality;      // how well the final regions follow the final outline
};

// Builds everything in memory. Returns false and sets `error` when the SVG cannot be read or
// rendered, or when the result breaks a rule (no background, more than rules.maxRegions regions,
// a region the hit test still cannot find).
bool buildPicture(const std::string& svgText, const PictureSettings& settings, PictureResult& out,
                  std::string& error);

// The name of region frame `region` (from 0) of pack `packId` and level `level` (both from 0).
std::string regionFrameName(int packId, int level, int region);

// The region frames of `map`, in region order.
std::vector<AtlasFrame> regionFrames(const RegionMap& map, int packId, int level);

// Reads a written picture atlas back as the game would (frame rectangles, offsets, source size)
// and checks that its frames are exactly img-P-L-1.png … img-P-L-count.png, that each is
// non-empty, opaque white or transparent, that together they cover every pixel of the
// size × size square exactly once, and that frame 1 is the background (it holds the corners).
// Sets `error` otherwise.
bool checkRegionAtlas(const AtlasFile& atlas, int packId, int level, int count, int size, std::string& error);

}  // namespace assetgen::pictures
