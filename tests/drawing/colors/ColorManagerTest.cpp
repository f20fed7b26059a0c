/*
 * Checks how ColorManager turns a palette position and a tool number into colours, image names and
 * texture folders. A position from 0 to 48 is either used directly for a plain colour or sent
 * through a pattern or shine order, which gives the image to show there. The expected values pin
 * both those orders and the fallbacks for input outside the palette.
 */
#include "drawing/colors/ColorManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using engine::Color3B;

// Positions below 0 act as 0 and those above 48 as 48, so 60 gives the last colour, black.
TEST(ColorManager, PositionsAreClampedIntoThePalette) {
    EXPECT_EQ(ColorManager::getColor(-1), (Color3B{227, 75, 66}));
    EXPECT_EQ(ColorManager::getColor(0), (Color3B{227, 75, 66}));
    EXPECT_EQ(ColorManager::getColor(60), (Color3B{0, 0, 0}));
    EXPECT_EQ(ColorManager::getOrderedPatternId(-5, 6), ColorManager::getOrderedPatternId(0, 6));
    EXPECT_EQ(ColorManager::getOrderedPatternId(99, 5), ColorManager::getOrderedPatternId(48, 5));
}

TEST(ColorManager, OutlineColourIsLookedUpByColourValue) {
    EXPECT_EQ(ColorManager::getOutlineColor(Color3B{0, 0, 0}), (Color3B{30, 30, 30}));
    // A colour that is not in the palette has no outline entry and gets white.
    EXPECT_EQ(ColorManager::getOutlineColor(Color3B{1, 2, 3}), Color3B::WHITE);
    EXPECT_EQ(ColorManager::getOutlineColor(3), (Color3B{125, 183, 59}));
}

TEST(ColorManager, OrdersArePermutationsOfAllImages) {
    for (const auto& order : {ColorManager::getPatternsOrders(), ColorManager::getShinesOrders()}) {
        // Stops the test on a wrong size, so begin() and rbegin() are not dereferenced on an empty
        // set. With 49 distinct values, a minimum of 0 and a maximum of 48, each index occurs
        // exactly once.
        ASSERT_EQ(order.size(), 49u);
        std::set<int> seen(order.begin(), order.end());
        EXPECT_EQ(seen.size(), 49u);
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), 48);
    }
    // The palette holds 49 distinct colours, so the outline lookup by value is unambiguous.
    const auto palette = ColorManager::getColorOrders();
    std::set<std::tuple<int, int, int>> colours;
    for (const Color3B& c : palette) colours.insert({c.r, c.g, c.b});
    EXPECT_EQ(colours.size(), 49u);
}

// Tool 6 gives pattern names; tools 5 and 0 both give shine names. At position 0 the pattern order
// holds 47, and adding one makes pattern48.png.
TEST(ColorManager, ImageNamesCarryKindTwiceAndOneBasedNumber) {
    struct Case {
        int position, tool;
        std::string icon, button, toolImage, palette;
    };
    const Case cases[] = {
        {0, 6, "tools/pattern/icon_pattern48.png", "patterns/button_palette_pattern48.png",
         "tool_pattern/tool_pattern48.png", "patterns/palette_pattern48.png"},
        {0, 5, "tools/shine/icon_shine44.png", "shines/button_palette_shine44.png",
         "tool_shine/tool_shine44.png", "shines/palette_shine44.png"},
        {48, 0, "tools/shine/icon_shine49.png", "shines/button_palette_shine49.png",
         "tool_shine/tool_shine49.png", "shines/palette_shine49.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorManager::getIconPatternName(c.position, c.tool), c.icon);
        EXPECT_EQ(ColorManager::getButtonPatternName(c.position, c.tool), c.button);
        EXPECT_EQ(ColorManager::getToolPatternName(c.position, c.tool), c.toolImage);
        EXPECT_EQ(ColorManager::getPalettePatternName(c.position, c.tool), c.palette);
    }
}

TEST(ColorManager, DrawingTexturesOfPatternsAndShines) {
    EXPECT_EQ(ColorManager::getPatternNameForDrawing(3, 5), "drawing/shines/shine27.png");
    // The folder depends on the scale factor, so only the file name is fixed here.
    EXPECT_EQ(ColorManager::getPatternNameForDrawing(3, 6), ColorManager::getPatternFolder() + "pattern35.png");
}

// Larger factors select folders with smaller numbers, and several factors share one: 774/1080 is
// about 0.717 and lands in 1.3 like 0.5, while 1/0.6 is about 1.667 and lands in 0.5 like 2.0.
TEST(ColorManager, PatternFolderFollowsTheDefaultScaleFactor) {
    const std::pair<float, const char*> cases[] = {
        {1.0f, "drawing/patterns/1.0/"},  {0.5f, "drawing/patterns/1.3/"},
        {2.0f, "drawing/patterns/0.5/"},  {1.5f, "drawing/patterns/0.75/"},
        {774.0f / 1080.0f, "drawing/patterns/1.3/"}, {1.0f / 0.6f, "drawing/patterns/0.5/"},
    };
    for (const auto& [factor, folder] : cases)
        EXPECT_EQ(ColorManager::patternFolderForScaleFactor(factor), folder) << factor;
}

// Tools 5 and 2 take the palette colour at the position, while tool 6 takes the colour belonging
// to the pattern shown there.
TEST(ColorManager, ParticleColours) {
    for (int p = 0; p < 49; ++p) {
        EXPECT_EQ(ColorManager::getParticleColor(5, p), ColorManager::getColor(p));
        EXPECT_EQ(ColorManager::getParticleColor(2, p), ColorManager::getColor(p));
    }
    // Position 0 shows pattern number 47, whose particles are (153, 218, 208).
    EXPECT_EQ(ColorManager::getParticleColor(6, 0), (Color3B{153, 218, 208}));
    EXPECT_EQ(ColorManager::getPatternParticleColor(48), (Color3B{110, 156, 49}));  // pattern 7
}
