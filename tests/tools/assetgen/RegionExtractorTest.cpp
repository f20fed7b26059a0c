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
    rules.gapRadius = 4.0;
    rules.gapMinArea = 200;
    rules.colourMinArea = 200;
    rules.colourMinRadius = 3.0;
    rules.drawnLineWidth = 4.0;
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

TEST(RegionExtractor, EveryEdgeWithoutALineGetsOneDrawn) {
    SyntheticPicture pic(200);
    pic.shape("#ff0000", 20, 20, 100, 100);
    pic.shape("#0000ff", 100, 20, 180, 100);
    RegionExtractor ex(pic.source, smallRules());
    ex.run();
    const auto& drawn = ex.drawnLines();
    // 4 pixels wide, centred on the edge between pixels 99 and 100, antialiased at its sides.
    EXPECT_EQ(drawn.at(98, 50), 255);
    EXPECT_EQ(drawn.at(101, 50), 255);
    EXPECT_EQ(drawn.at(103, 50), 0);
    EXPECT_EQ(drawn.at(60, 19), 255);  // between red and the background
    EXPECT_EQ(drawn.at(60, 60), 0);
    EXPECT_EQ(ex.stats().colourDrawn, 3);
}

TEST(RegionExtractor, ColourEdgesInsideALinedAreaGetALineOrJoinByRule) {
    // Patches on a grey square inside a frame; each either keeps its own region (a line drawn
    // along its edge) or joins the grey around it.
    struct Case {
        const char* what;
        const char* paint;
        int side;
        bool apart;
    };
    const Case cases[] = {
        {"a large patch of a clearly different colour", "#ff0000", 40, true},
        {"a large patch of a colour that looks alike", "#8a8a8a", 40, false},
        {"a small patch", "#ff0000", 12, false},  // 144 pixels, under colourMinArea
        {"a thin patch", "#ff0000", 0, false},     // 4 × 100 pixels: nowhere wider than 2 × colourMinRadius
    };
    for (const Case& c : cases) {
        SyntheticPicture pic(200);
        pic.shape("#888888", 20, 20, 180, 180);
        if (c.side > 0) {
            pic.shape(c.paint, 80, 80, 80 + c.side, 80 + c.side);
        } else {
            pic.shape(c.paint, 50, 90, 150, 94);
        }
        pic.frame(20, 20, 180, 180, 4);
        RegionExtractor ex(pic.source, smallRules());
        ex.run();
        const RegionMap map = ex.map();
        EXPECT_EQ(map.count, c.apart ? 3 : 2) << c.what;
        EXPECT_EQ(map.region.at(82, 92) != map.region.at(40, 40), c.apart) << c.what;
        EXPECT_EQ(ex.drawnLines().at(80, 100) == 255, c.apart) << c.what;
    }
}

TEST(RegionExtractor, SmallGapsInALineAreClosedAndDrawnWideOnesAreNot) {
    struct Case {
        int gap;
        bool closed;
    };
    for (const Case c : {Case{6, true}, Case{30, false}}) {
        SyntheticPicture pic(200);
        pic.frame(20, 20, 180, 180, 4);
        pic.line(98, 20, 102, 100 - c.gap / 2);  // a line down the middle, open around y = 100
        pic.line(98, 100 + (c.gap + 1) / 2, 102, 180);
        RegionExtractor ex(pic.source, smallRules());
        ex.run();
        const RegionMap map = ex.map();
        EXPECT_EQ(map.count, c.closed ? 3 : 2) << c.gap;
        EXPECT_EQ(map.region.at(60, 100) != map.region.at(140, 100), c.closed) << c.gap;
        EXPECT_EQ(ex.drawnLines().at(100, 100) == 255, c.closed) << c.gap;
        EXPECT_EQ(ex.stats().gapsClosed, c.closed ? 1 : 0) << c.gap;
    }
}

TEST(RegionExtractor, AnOpenStrokeEndIsJoinedToAnotherStrokeWhereThatPartsTwoLargeAreas) {
    // A frame (stroke 0) and a line (stroke 1) from its left side to x = 140: an opening of 40
    // pixels, wider than the gap rule closes, between the line's end and the frame's right side.
    struct Case {
        const char* what;
        int lineY;          // where the line runs
        bool sameStroke;    // the frame is drawn by the line's own stroke
        double endDx, endDy;  // the way the line runs at its end
        bool joined;
    };
    const Case cases[] = {
        {"two large areas", 100, false, 1, 0, true},
        {"the area below is a small pocket", 166, false, 1, 0, false},
        {"the frame is the line's own stroke", 100, true, 1, 0, false},
        {"the join would turn off the line's way", 100, false, 0, -1, false},
    };
    for (const Case& c : cases) {
        SyntheticPicture pic(200);
        const int frame = c.sameStroke ? 1 : 0;
        pic.strokeLine(frame, 18, 18, 182, 22);
        pic.strokeLine(frame, 18, 178, 182, 182);
        pic.strokeLine(frame, 18, 18, 22, 182);
        pic.strokeLine(frame, 178, 18, 182, 182);
        pic.strokeLine(1, 22, c.lineY - 2, 140, c.lineY + 2);
        pic.source.strokeEnds.push_back({1, 140.0, c.lineY + 0.0, c.endDx, c.endDy});
        RegionRules rules = smallRules();
        rules.gapMinArea = 3000;  // the pocket under a line at y = 166 holds about 2000 pixels
        rules.joinReach = 50.0;
        RegionExtractor ex(pic.source, rules);
        ex.run();
        const RegionMap map = ex.map();
        EXPECT_EQ(ex.stats().endsJoined, c.joined ? 1 : 0) << c.what;
        EXPECT_EQ(map.region.at(160, c.lineY - 20) != map.region.at(160, c.lineY + 8), c.joined) << c.what;
        // Drawn as the other drawn lines are: 4 pixels wide, across the opening.
        EXPECT_EQ(ex.drawnLines().at(160, c.lineY) == 255, c.joined) << c.what;
        EXPECT_EQ(ex.drawnLines().at(160, c.lineY + 4), 0) << c.what;
    }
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
    RegionRules rules = smallRules();
    rules.colourMinArea = 30;  // every square keeps a region (and a line) of its own at first
    rules.colourMinRadius = 1.0;
    SyntheticPicture pic(300);
    pic.shape("#ffffff", 0, 40, 300, 300);
    // 64 squares of different paints and sizes (8 to 15 pixels) on the white shape.
    for (int i = 0; i < 64; ++i) {
        const int x = (i % 8) * 36 + 4, y = 44 + (i / 8) * 32;
        const int side = 8 + i % 8;
        pic.shape("#" + std::to_string(100000 + i), x, y, x + side, y + side);
    }
    const RegionMap map = extract(pic, rules);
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

TEST(RegionExtractor, RequestedMergeJoinsTheFigureRatherThanTheBackground) {
    // A small closed box (160..180 × 90..110) on the right contour of a large one (40..160): it
    // borders the background for 60 pixels and the large box for 20, yet joins the large box.
    SyntheticPicture pic(200);
    pic.frame(40, 40, 160, 160, 4);
    pic.frame(160, 90, 180, 110, 4);
    RegionExtractor ex(pic.source, smallRules());
    ex.run();
    const RegionMap before = ex.map();
    ASSERT_EQ(before.count, 3);
    ex.mergeRegions({before.region.at(170, 100)});
    const RegionMap after = ex.map();
    EXPECT_EQ(after.count, 2);
    EXPECT_EQ(after.region.at(170, 100), after.region.at(100, 100));
    EXPECT_NE(after.region.at(170, 100), 0);
}

TEST(RegionExtractor, NoBackgroundWhenTheColourCoversTheBorder) {
    SyntheticPicture pic(64);
    pic.shape("#ff0000", 0, 0, 64, 64);
    RegionExtractor ex(pic.source, smallRules());
    ex.run();
    EXPECT_FALSE(ex.hasBackground());
}
