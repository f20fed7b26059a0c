/*
 * Checks affine composition, inversion and rectangle mapping, and the closed edges of a rectangle,
 * against hand-worked numbers.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AffineTransform, ThenAppliesLeftFirstAndInverseUndoes) {
    const auto scale = AffineTransform::scale(2, 3);
    const auto move = AffineTransform::translation(10, -5);
    const auto both = scale.then(move);
    // Scaling gives (2, 3), then the move gives (12, -2); moving first would give (22, -12).
    EXPECT_EQ(both.apply(Vec2{1, 1}), (Vec2{12, -2}));
    const Vec2 back = both.inverse().apply(Vec2{12, -2});
    EXPECT_TRUE(back.fuzzyEquals({1, 1}, 1e-5f));
}

TEST(AffineTransform, RotatedRectGivesBoundingBoxOfCorners) {
    // The quarter turn takes (4, 2) to (-2, 4).
    const Rect r = AffineTransform::rotation(kPi / 2).apply(Rect{0, 0, 4, 2});
    EXPECT_NEAR(r.getMinX(), -2, 1e-5);
    EXPECT_NEAR(r.getMaxX(), 0, 1e-5);
    EXPECT_NEAR(r.getMinY(), 0, 1e-5);
    EXPECT_NEAR(r.getMaxY(), 4, 1e-5);
}

TEST(Rect, ContainsPointIncludesEdges) {
    const Rect r{10, 10, 5, 5};
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_TRUE(r.containsPoint({15, 15}));
    EXPECT_FALSE(r.containsPoint({15.01f, 12}));
    EXPECT_FALSE(r.containsPoint({9.99f, 12}));
}
