/*
 * Compares the squared distance from a cell to its nearest marked cell with values worked out by
 * hand, and checks that a grid without marks reads as out of reach.
 */
#include "tools/assetgen/pictures/DistanceField.h"

#include <gtest/gtest.h>

using assetgen::Grid;
using assetgen::pictures::squaredDistanceToMarked;

TEST(DistanceField, SquaredDistancesAreExactToTheNearestMark) {
    Grid<uint8_t> marks(40, 30, 0);
    marks.at(5, 5) = 1;
    marks.at(30, 20) = 1;
    const Grid<float> d2 = squaredDistanceToMarked(marks);
    struct Case {
        int x, y;
        float expected;
    };
    const Case cases[] = {
        {5, 5, 0.0f},     {8, 9, 25.0f},   // 3-4-5
        {0, 0, 50.0f},    {30, 29, 81.0f},  // the far edge, nearer the second mark
        {39, 0, 81.0f + 400.0f},            // (9, 20) from the second mark
        {17, 12, 144.0f + 49.0f},           // nearer the first: 12² + 7² = 193 < 13² + 8² = 233
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(d2.at(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(DistanceField, WithoutMarksEveryDistanceIsBeyondTheGrid) {
    const Grid<float> d2 = squaredDistanceToMarked(Grid<uint8_t>(16, 9, 0));
    // The farthest two cells of this grid are only 15² + 8² = 289 apart, below the bound of 337.
    for (float v : d2.cells) EXPECT_GT(v, 16.0f * 16.0f + 9.0f * 9.0f);
}
