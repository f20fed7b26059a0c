#include "tools/assetgen/pictures/RegionExtractor.h"

#include "tests/tools/assetgen/AssetgenTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using assetgen::pictures::RegionExtractor;
using assetgen::pictures::RegionMap;
using assetgen::pictures::RegionRules;
using assetgen_test::SyntheticPicture;

namespace {

RegionRules smallRules() {
    RegionRules rules;
    rules.sliverRadius = 3.0;
    rules.minArea = 30;
    return rules;
}

RegionMap extract(const SyntheticPicture& pic, RegionRules rules = smallRules()) {
    RegionExtractor ex(pic.source, rules);
    ex.run();
    ex.limitRegionCount();
    return ex.map();
}

// Every value names a region and every region has pixels.
void expectPartition(const RegionMap& map) {
    std::vector<long> area(map.count, 0);
    for (int32_t r : map.region.cells) {
        ASSERT_GE(r, 0);
        ASSERT_LT(r, map.count);
        ++area[r];
    }
    for (int r = 0; r < map.count; ++r) EXPECT_GT(area[r], 0) << "region " << r;
}

}  // namespace

TEST(RegionExtractor, DistinctPaintsStayApartAndTouchingShapesOfOnePaintJoin) {
    SyntheticPicture pic(200);
    pic.shape("#ff0000", 20, 20, 100, 100);
    pic.shape("#0000ff", 100, 20, 180, 100);
    pic.shape("#ff0000", 20, 100, 100, 180);  // a second red shape below the first
    const RegionMap map = extract(pic);
    expectPartition(map);
    EXPECT_EQ(map.count, 3);
    EXPECT_EQ(map.region.at(5, 5), 0);
    EXPECT_EQ(map.region.at(50, 50), map.region.at(50, 150));
    EXPECT_NE(map.region.at(50, 50), map.region.at(150, 50));
    EXPECT_NE(map.region.at(150, 50), 0);
    // Uncovered pixels next to the shapes are background, even in the corner the shapes enclose.
    EXPECT_EQ(map.region.at(150, 150), 0);
}

TEST(RegionExtractor, OutlineSplitsAShapeAndItsPixelsGoToTheNearestSide) {
    SyntheticPicture pic(200);
    pic.shape("#ff0000", 20, 20, 180, 180);
    pic.frame(20, 20, 180, 180, 4);
    pic.line(98, 20, 102, 180);  // a line down the middle, pixels 98 to 101
    const RegionMap map = extract(pic);
    expectPartition(map);
    EXPECT_EQ(map.count, 3);
    const int left = map.region.at(60, 100);
    const int right = map.region.at(140, 100);
    EXPECT_NE(left, right);
    EXPECT_NE(left, 0);
    EXPECT_EQ(map.region.at(98, 100), left);
    EXPECT_EQ(map.region.at(99, 100), left);
    EXPECT_EQ(map.region.at(100, 100), right);
    EXPECT_EQ(map.region.at(101, 100), right);
    // The outer half of the frame line belongs to the background, the inner half to the shape.
    EXPECT_EQ(map.region.at(18, 100), 0);
    EXPECT_EQ(map.region.at(21, 100), left);
}

TEST(RegionExtractor, UncolouredClosedAreaIsItsOwnRegionNotBackground) {
    SyntheticPicture pic(200);
    pic.frame(40, 40, 160, 160, 4);
    pic.line(150, 150, 190, 154);  // an open stroke in the background does not split it
    const RegionMap map = extract(pic);
    expectPartition(map);
    EXPECT_EQ(map.count, 2);
    EXPECT_EQ(map.region.at(5, 5), 0);
    EXPECT_EQ(map.region.at(195, 195), 0);
    EXPECT_EQ(map.region.at(100, 100), 1);
}

TEST(RegionExtractor, SliversJoinTheNeighbourTheyTouchWithoutALine) {
    SyntheticPicture pic(200);
    pic.shape("#ff0000", 33, 33, 167, 167);  // overshoots the outline's outer edge (35) by 2 pixels
    pic.frame(40, 40, 160, 160, 10);          // line pixels 35..44 and 155..164
    pic.shape("#0000ff", 47, 47, 153, 153);   // leaves a 2-pixel red ring inside the outline
    const RegionMap map = extract(pic);
    expectPartition(map);
    EXPECT_EQ(map.count, 2);
    EXPECT_EQ(map.region.at(34, 100), 0);                        // the outer sliver is background
    EXPECT_EQ(map.region.at(46, 100), map.region.at(100, 100));  // the inner one joined the blue
}

TEST(RegionExtractor, RegionLimitMergesTheSmallestFirst) {
    SyntheticPicture pic(300);
    pic.shape("#ffffff", 0, 40, 300, 300);
    // 64 squares of different paints and sizes (8 to 15 pixels) on the white shape.
    for (int i = 0; i < 64; ++i) {
        const int x = (i % 8) * 36 + 4, y = 44 + (i / 8) * 32;
        const int side = 8 + i % 8;
        pic.shape("#" + std::to_string(100000 + i), x, y, x + side, y + side);
    }
    const RegionMap map = extract(pic);
    expectPartition(map);
    EXPECT_EQ(map.count, 50);
    const int white = map.region.at(150, 299);
    // The largest squares (side 15) are kept, the smallest (side 8) have joined the white shape.
    EXPECT_NE(map.region.at(7 * 36 + 4 + 7, 44 + 7), white);
    EXPECT_EQ(map.region.at(4 + 4, 44 + 4), white);
}

TEST(RegionExtractor, RequestedMergeJoinsTheLongestBorder) {
    SyntheticPicture pic(200);
    pic.shape("#ff0000", 20, 20, 100, 180);
    pic.shape("#00ff00", 100, 20, 180, 180);
    pic.shape("#0000ff", 95, 60, 130, 140);  // borders: 90 pixels with red, 140 with green
    RegionExtractor ex(pic.source, smallRules());
    ex.run();
    const RegionMap before = ex.map();
    ASSERT_EQ(before.count, 4);
    ex.mergeRegions({before.region.at(110, 100)});
    const RegionMap after = ex.map();
    EXPECT_EQ(after.count, 3);
    EXPECT_EQ(after.region.at(110, 100), after.region.at(150, 30));
    EXPECT_EQ(ex.stats().requested, 1);
    // The background cannot be merged away.
    ex.mergeRegions({0});
    EXPECT_EQ(ex.map().count, 3);
    EXPECT_EQ(ex.map().region.at(5, 5), 0);
}

TEST(RegionExtractor, RequestedMergePrefersABorderWithoutALine) {
    // A blue strip (104..112) with a line on each side and below. Across the left line lies red
    // (160 pixels of border), across the right one an empty closed area (120) and green (20);
    // green also touches the strip directly where the right line stops short (20), the background
    // above it (8).
    SyntheticPicture pic(200);
    pic.shape("#ff0000", 20, 20, 100, 180);
    pic.shape("#0000ff", 104, 20, 112, 180);
    pic.shape("#00ff00", 112, 20, 180, 60);
    pic.line(100, 20, 104, 180);
    pic.line(112, 40, 116, 184);
    pic.line(112, 60, 184, 64);
    pic.line(180, 60, 184, 184);
    pic.line(100, 180, 184, 184);
    RegionExtractor ex(pic.source, smallRules());
    ex.run();
    const RegionMap before = ex.map();
    ASSERT_EQ(before.count, 5);
    ASSERT_NE(before.region.at(150, 120), 0);  // the empty closed area is a region of its own
    ex.mergeRegions({before.region.at(108, 100)});
    const RegionMap after = ex.map();
    EXPECT_EQ(after.region.at(108, 100), after.region.at(150, 40));
}

TEST(RegionExtractor, NoBackgroundWhenTheColourCoversTheBorder) {
    SyntheticPicture pic(64);
    pic.shape("#ff0000", 0, 0, 64, 64);
    RegionExtractor ex(pic.source, smallRules());
    ex.run();
    EXPECT_FALSE(ex.hasBackground());
}
