/*
 * Table tests for the SVG parsers: open ends of path data and of point lists, and transform
 * attributes. Good input is compared with ends or points worked out by hand, within 1e-9 where
 * rounding may creep in; malformed input must make the parser return false.
 */
#include "tools/assetgen/pictures/SvgGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace assetgen::pictures;

TEST(SvgGeometry, OpenEndsOfPathDataPointOutOfTheirStroke) {
    struct Case {
        const char* d;
        // Start first, then end, each as x, y and a unit direction leading away from the stroke.
        // For "m5,5v-5h3" the pen goes (5,5), (5,0), (8,0): it leaves upwards, so the start points
        // down (0,1), and the end points right (1,0).
        std::vector<OpenEnd> ends;
    };
    const Case cases[] = {
        {"M0,0 L10,0", {{0, 0, -1, 0}, {10, 0, 1, 0}}},
        {"M0 0 10 0", {{0, 0, -1, 0}, {10, 0, 1, 0}}},                    // pairs after a moveto are lines
        {"m5,5v-5h3", {{5, 5, 0, 1}, {8, 0, 1, 0}}},                      // relative
        {"M0,0c0,0,10,-10,10,0", {{0, 0, -std::sqrt(0.5), std::sqrt(0.5)}, {10, 0, 0, 1}}},  // a zero handle: the next counts
        {"M0,0c5,0,10,5,10,10s5,5,10,0", {{0, 0, -1, 0}, {20, 10, std::sqrt(0.5), -std::sqrt(0.5)}}},
        {"M0,0a5,5,0,0110,0", {{0, 0, -1, 0}, {10, 0, 1, 0}}},            // flags run into the next number
        {"M0,0L10,0L10,10Z", {}},                                         // closed
        {"M0,0L10,0L0,0", {}},                                            // ends where it started
        {"M0,0L10,0M20,0L30,0z", {{0, 0, -1, 0}, {10, 0, 1, 0}}},         // only the open subpath
        {"M1.5.5L1.5,10", {{1.5, 0.5, 0, -1}, {1.5, 10, 0, 1}}},          // "1.5.5" is two numbers
    };
    for (const Case& c : cases) {
        std::vector<OpenEnd> ends;
        ASSERT_TRUE(openEndsOfPath(c.d, ends)) << c.d;
        // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(ends.size(), c.ends.size()) << c.d;
        for (size_t i = 0; i < ends.size(); ++i) {
            EXPECT_NEAR(ends[i].x, c.ends[i].x, 1e-9) << c.d << " end " << i;
            EXPECT_NEAR(ends[i].y, c.ends[i].y, 1e-9) << c.d << " end " << i;
            EXPECT_NEAR(ends[i].dx, c.ends[i].dx, 1e-9) << c.d << " end " << i;
            EXPECT_NEAR(ends[i].dy, c.ends[i].dy, 1e-9) << c.d << " end " << i;
        }
    }
    // In order: no moveto, a missing y, an unknown command, no command at all, an exponent without
    // digits, a non-finite number, and an arc flag other than 0 or 1.
    for (const char* bad : {"L0,0", "M0,0 L10", "M0,0 X1,1", "10,10", "M0,0 L1e,1", "M0,0 Linf,1", "M0,0 A5,5,0,2,0,10,0"}) {
        std::vector<OpenEnd> ends;
        EXPECT_FALSE(openEndsOfPath(bad, ends)) << bad;
    }
}

TEST(SvgGeometry, PointListsAndTransforms) {
    std::vector<OpenEnd> ends;
    ASSERT_TRUE(openEndsOfPoints("0,0 10,0 10,10", ends));
    ASSERT_EQ(ends.size(), 2u);
    // The last segment runs from (10,0) to (10,10), hence the direction (0,1).
    EXPECT_EQ(ends[1].x, 10.0);
    EXPECT_EQ(ends[1].dy, 1.0);
    EXPECT_FALSE(openEndsOfPoints("0,0 10", ends));

    struct Case {
        const char* text;
        double x, y;  // where (1, 1) goes
    };
    // rotate(180 1 0) turns about (1,0), so (1,1) lands on (1,-1); skewX(45) adds y × tan 45° to
    // x, giving 2.
    const Case cases[] = {
        {"", 1, 1},
        {"translate(10)", 11, 1},
        {"translate(10,0) scale(2)", 12, 2},  // scale first, then translate
        {"rotate(90)", -1, 1},
        {"rotate(180 1 0)", 1, -1},
        {"matrix(1 0 0 1 5 6)", 6, 7},
        {"skewX(45)", 2, 1},
    };
    for (const Case& c : cases) {
        Affine m;
        ASSERT_TRUE(parseTransform(c.text, m)) << c.text;
        double x = 1, y = 1;
        // Changes x and y in place.
        m.apply(x, y);
        EXPECT_NEAR(x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(y, c.y, 1e-9) << c.text;
    }
    // An unclosed bracket, an unknown function, and wrong argument counts: scale takes one or two,
    // matrix six.
    for (const char* bad : {"translate(", "spin(3)", "scale(1,2,3)", "matrix(1 2)"}) {
        Affine m;
        EXPECT_FALSE(parseTransform(bad, m)) << bad;
    }
}
