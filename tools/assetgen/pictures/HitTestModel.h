#pragma once
// What the colouring page's touch test can find. The page keeps each region image at 7% of the
// screen (a sprite of the region frame, as high as ceil(0.07 H) pixels, centred at x' =
// (picture centre x / W) × ceil(0.07 W), drawn into a canvas of trunc(0.07 W) × trunc(0.07 H)),
// and a touch selects the first region, in frame order, whose copy is not fully transparent at
// the touched pixel (none: the background). This model repeats that arithmetic so the tool can
// tell which regions a child could never select, and merge them before the game ships them.
#include "tools/assetgen/pictures/RegionExtractor.h"

#include <vector>

namespace assetgen::pictures {

struct HitScreen {
    int width = 0;   // screen pixels (the page works at one point per pixel)
    int height = 0;
};

enum class HitFilter { Nearest, Linear };

// found[r] is true when some touch on that screen selects region r. The picture is as high as the
// screen and its centre lies at ceil(0.5 W − 0.1 H), as on the colouring page.
std::vector<char> regionsFoundByHitTest(const RegionMap& map, HitScreen screen, HitFilter filter);

// Regions that some reference screen, with either texture filter, cannot select. Sorted.
std::vector<int> regionsLostByHitTest(const RegionMap& map, const std::vector<HitScreen>& screens);

// Landscape screens from small phones (1280 × 720) to large tablets (2732 × 2048).
const std::vector<HitScreen>& referenceScreens();

}  // namespace assetgen::pictures
