#include "tools/assetgen/pictures/HitTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace assetgen::pictures;

namespace {

// A 1080 × 1080 map: background with one big square (region 1) and a rectangle (region 2).
RegionMap mapWith(int x0, int y0, int x1, int y1) {
    RegionMap map;
    map.region = assetgen::Grid<int32_t>(1080, 1080, 0);
    map.count = 3;
    for (int y = 300; y < 800; ++y)
        for (int x = 300; x < 800; ++x) map.region.at(x, y) = 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) map.region.at(x, y) = 2;
    return map;
}

bool contains(const std::vector<int>& v, int r) { return std::find(v.begin(), v.end(), r) != v.end(); }

}  // namespace

TEST(HitTestModel, LargeRegionsAreFoundOnEveryScreenAndTinyOnesAreNot) {
    const RegionMap map = mapWith(100, 100, 103, 103);  // region 2: three pixels square
    for (const HitScreen& screen : referenceScreens()) {
        for (HitFilter filter : {HitFilter::Nearest, HitFilter::Linear}) {
            const std::vector<char> found = regionsFoundByHitTest(map, screen, filter);
            ASSERT_EQ(found.size(), 3u);
            EXPECT_TRUE(found[0] && found[1]) << screen.width << "x" << screen.height;
        }
    }
    const std::vector<int> lost = regionsLostByHitTest(map, referenceScreens());
    EXPECT_EQ(lost, std::vector<int>{2});
}

TEST(HitTestModel, TopRowsThatTheShortCanvasCutsOffCannotBeTouched) {
    // On 1920 × 1080 the copy is ceil(75.6) = 76 pixels high but the canvas only 75: the top
    // 1080 / 76 picture pixels never reach it, while the bottom rows do.
    const HitScreen screen{1920, 1080};
    EXPECT_FALSE(regionsFoundByHitTest(mapWith(0, 0, 1080, 12), screen, HitFilter::Nearest)[2]);
    EXPECT_TRUE(regionsFoundByHitTest(mapWith(0, 1068, 1080, 1080), screen, HitFilter::Nearest)[2]);
    EXPECT_TRUE(contains(regionsLostByHitTest(mapWith(0, 0, 1080, 12), referenceScreens()), 2));
}
