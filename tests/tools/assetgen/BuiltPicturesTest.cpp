// Every picture of the built asset tree, read back as the game reads it, must follow its lines:
// its region edges lie under the outline and no region holds two areas a line separates.
#include "tools/assetgen/pictures/PackRecipe.h"
#include "tools/assetgen/pictures/PageCheck.h"

#include "tests/tools/assetgen/AssetgenTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace assetgen;
using namespace assetgen::pictures;

// Needs the asset tree to be built beforehand, since it only reads the files. The pack recipe says
// which pictures to expect, so a picture missing from the tree fails instead of being skipped.
TEST(BuiltPictures, EveryRegionEdgeLiesUnderALineAndNoLineSplitsARegion) {
    const std::filesystem::path assets = ZANZO_TEST_ASSET_DIR;
    std::vector<PackRecipe> packs;
    std::string error;
    ASSERT_TRUE(readPackRecipe(assetgen_test::repoDir() / "assets" / "packs.json",
                               assetgen_test::repoDir() / "node_modules" / "openmoji", packs, error))
        << error;
    int pictures = 0;
    for (const PackRecipe& pack : packs) {
        // Ids and list positions count from 0, file names from 1: pack id 0 at position 0 is
        // pack1/image-1-1.plist.
        const std::filesystem::path folder = assets / ("pack" + std::to_string(pack.id + 1));
        for (size_t l = 0; l < pack.pictures.size(); ++l) {
            char plist[64], outline[64];
            std::snprintf(plist, sizeof plist, "image-%d-%zu.plist", pack.id + 1, l + 1);
            std::snprintf(outline, sizeof outline, "img-%d-%zu-outline.png", pack.id + 1, l + 1);
            const std::string what = pack.name + " " + std::to_string(l + 1) + " (" + pack.pictures[l].name + ")";
            Grid<int32_t> regions;
            Grid<uint8_t> lines;
            ASSERT_TRUE(readBuiltPicture(folder / plist, folder / outline, regions, lines, error)) << what << ": " << error;
            const PageQuality q = measurePage(regions, lines);
            // A page without any region edge would have nothing to measure, so the share below
            // would say little. These are EXPECTs, so one bad picture does not hide the later
            // ones.
            EXPECT_GT(q.boundaryPixels, 0) << what;
            EXPECT_LE(q.unlinedShare(), kMaxUnlinedShare) << what << ": " << describeQuality(q);
            EXPECT_TRUE(q.splitRegions.empty()) << what << ": " << describeQuality(q);
            ++pictures;
        }
    }
    // Guards against a recipe that lost pictures, or an empty one that would pass with no checks
    // made.
    EXPECT_EQ(pictures, 144);
}
