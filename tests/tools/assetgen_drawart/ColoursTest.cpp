// The colour tables the drawing art is painted from: the orders must be permutations, or some
// pattern or shine would never be drawn and another twice.
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Shines.h"

#include <gtest/gtest.h>

#include <set>

namespace assetgen::drawart {

TEST(DrawArtColours, OrdersArePermutationsAndInvert) {
    for (const auto* order : {&patternOrder(), &shineOrder()}) {
        std::set<int> seen(order->begin(), order->end());
        EXPECT_EQ(seen.size(), 49u);
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), 48);
    }
    for (int p = 0; p < kPaletteSize; ++p) {
        EXPECT_EQ(patternPosition(patternOrder()[p]), p);
        EXPECT_EQ(shinePosition(shineOrder()[p]), p);
    }
}

TEST(DrawArtColours, ShineSparklesInThePaletteColourOfItsPosition) {
    // Position 3 shows shine number 26 (file shine27.png), so shine 26 is palette colour 3.
    EXPECT_EQ(shineColour(26), (Rgb{142, 209, 67}));
    // Position 47 shows shine number 0; position 48 (black) shows shine number 48.
    EXPECT_EQ(shineColour(0), (Rgb{84, 50, 120}));
    EXPECT_EQ(shineColour(48), (Rgb{0, 0, 0}));
}

}  // namespace assetgen::drawart
