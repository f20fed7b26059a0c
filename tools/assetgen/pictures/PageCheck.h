#pragma once
// The two measures of a colouring page that say whether its regions follow its lines, as the
// child sees them (the outline is all the page shows):
//   - unlined boundary: the share of region-boundary pixels (pixels with a 4-neighbour in another
//     region) that have no line pixel within kLineReach pixels. A fill stops there at nothing.
//   - split regions: regions that the outline cuts into two or more parts of at least
//     kPartShare of the square each. One tap fills areas the child sees as separate.
// A line pixel is one with outline coverage of at least 128. The build log prints both for
// every picture; the tests over the built tree hold them to the limits below.
#include "tools/assetgen/Raster.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::pictures {

constexpr double kLineReach = 3.0;           // pixels
constexpr double kPartShare = 0.003;         // of the square's pixels
constexpr double kMaxUnlinedShare = 0.02;    // the most a good page leaves unlined
constexpr int kLinePixelCoverage = 128;

struct PageQuality {
    long boundaryPixels = 0;
    long unlinedPixels = 0;           // boundary pixels with no line within kLineReach
    std::vector<int> splitRegions;    // regions cut into two large parts, sorted
    double unlinedShare() const { return boundaryPixels > 0 ? double(unlinedPixels) / double(boundaryPixels) : 0.0; }
};

// `regions` and `lineCoverage` are the same square: region per pixel, outline coverage 0..255.
PageQuality measurePage(const Grid<int32_t>& regions, const Grid<uint8_t>& lineCoverage);

// "unlined 0.4 % of 5210 boundary px, 0 split" (and the split regions' numbers), for the log.
std::string describeQuality(const PageQuality& quality);

// Reads a built picture back as the game has it: the region of every pixel from the atlas
// `plist` (region r is frame r, -1 where no frame covers a pixel) and the outline's coverage
// from `outlinePng`. Returns false and sets `error` when a file cannot be read.
bool readBuiltPicture(const std::filesystem::path& plist, const std::filesystem::path& outlinePng,
                      Grid<int32_t>& regions, Grid<uint8_t>& lineCoverage, std::string& error);

}  // namespace assetgen::pictures
