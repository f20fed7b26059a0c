#include "tools/assetgen/pictures/PageCheck.h"

#include <gtest/gtest.h>

using namespace assetgen;
using namespace assetgen::pictures;

namespace {

// A 200-pixel square cut at x = 100 into regions 0 (left) and 1 (right).
Grid<int32_t> halves() {
    Grid<int32_t> regions(200, 200, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 100; x < 200; ++x) regions.at(x, y) = 1;
    return regions;
}

void vertical(Grid<uint8_t>& lines, int x0, int x1, int y0, int y1, uint8_t coverage = 255) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lines.at(x, y) = coverage;
}

}  // namespace

TEST(PageCheck, BoundaryPixelsCountAsLinedOnlyWithALineWithinThreePixels) {
    struct Case {
        const char* what;
        int lineX0, lineX1, lineY1;
        uint8_t coverage;
        double unlined;
    };
    // The boundary pixels are columns 99 and 100 (400 pixels).
    const Case cases[] = {
        {"a line on the edge", 98, 102, 200, 255, 0.0},
        {"a line 3 px beside the edge", 103, 105, 200, 255, 0.5},  // column 100 is 3 px away, 99 is 4
        {"a line 4 px beside the edge", 104, 106, 200, 255, 1.0},
        {"a faint line", 98, 102, 200, 100, 1.0},
        {"a line along half the edge", 98, 102, 100, 255, 0.5 - 3.0 / 200.0},
        {"no line", 0, 0, 0, 255, 1.0},
    };
    for (const Case& c : cases) {
        Grid<uint8_t> lines(200, 200, 0);
        vertical(lines, c.lineX0, c.lineX1, 0, c.lineY1, c.coverage);
        const PageQuality q = measurePage(halves(), lines);
        EXPECT_EQ(q.boundaryPixels, 400) << c.what;
        EXPECT_NEAR(q.unlinedShare(), c.unlined, 1e-9) << c.what;
    }
}

TEST(PageCheck, ARegionIsSplitOnlyWhenALineCutsItIntoTwoLargeParts) {
    // Region 1 (the right half, 20000 px) is cut by a line at x = 150; the square holds 40000
    // pixels, so a part needs 120 of them.
    struct Case {
        const char* what;
        int lineX0, lineX1, lineY0, lineY1;
        size_t split;
    };
    const Case cases[] = {
        {"a line right across", 150, 152, 0, 200, 1},
        {"a line with a gap", 150, 152, 0, 190, 0},
        {"a line that cuts off a small corner", 100, 200, 198, 199, 0},  // the part below: 100 px
        {"a line that cuts off a large strip", 100, 200, 196, 197, 1},   // the part below: 300 px
    };
    for (const Case& c : cases) {
        Grid<uint8_t> lines(200, 200, 0);
        vertical(lines, c.lineX0, c.lineX1, c.lineY0, c.lineY1);
        const PageQuality q = measurePage(halves(), lines);
        ASSERT_EQ(q.splitRegions.size(), c.split) << c.what;
        if (c.split) {
            EXPECT_EQ(q.splitRegions[0], 1) << c.what;
            EXPECT_NE(describeQuality(q).find("(region 1)"), std::string::npos) << describeQuality(q);
        }
    }
}
