// The overlay's atlas packer: the smallest texture that holds the frames (a power-of-two width, the
// height in steps), every frame's trimmed pixels where its record says with a transparent border,
// and a clear reason when the frames do not fit.
#include "tools/assetgen/drawart/Atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assetgen::drawart::AtlasFrame;
using assetgen::drawart::packAtlas;
using assetgen::drawart::Surface;

struct Size {
    int w, h;
};

// A frame of w × h opaque pixels of a colour of its own, inside a transparent border of `margin`
// (trimmed away by the packer).
AtlasFrame solidFrame(const std::string& name, Size size, uint32_t colour, int margin = 0) {
    Surface s(size.w + 2 * margin, size.h + 2 * margin);
    for (int y = 0; y < size.h; ++y) {
        uint32_t* row = s.row(y + margin);
        for (int x = 0; x < size.w; ++x) row[x + margin] = colour;
    }
    s.markDirty();
    return {name, std::move(s)};
}

struct Case {
    const char* what;
    std::vector<Size> frames;
    int maxSide;
    int width, height;        // expected texture; 0 when the frames do not fit
    const char* errorNames;   // a word the error must name
};

}  // namespace

TEST(OverlayAtlasPacker, MakesTheSmallestTextureThatHoldsTheFramesOrSaysWhyNot) {
    const Case cases[] = {
        // one frame a row: 306 rows of 128, rounded up to 320 (a power-of-two height would be 512)
        {"three squares", {{100, 100}, {100, 100}, {100, 100}}, 2048, 128, 320, nullptr},
        // the popups' cards: one above the other on 1024 (1314 rows with the borders → 1344), less
        // than side by side on 2048 × 832
        {"the popups", {{820, 790}, {820, 410}, {780, 108}}, 2048, 1024, 1344, nullptr},
        {"one pixel", {{1, 1}}, 2048, 64, 64, nullptr},
        // the largest frame leaves a transparent pixel on each side
        {"one frame as large as the limit", {{254, 254}}, 256, 256, 256, nullptr},
        {"a frame wider than the limit", {{255, 10}}, 256, 0, 0, "frame 1"},
        {"a frame higher than the limit", {{10, 10}, {20, 300}}, 256, 0, 0, "frame 2"},
        {"frames that fit one by one but not together", {{200, 200}, {200, 200}}, 256, 0, 0, "do not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<AtlasFrame> frames;
        for (size_t i = 0; i < c.frames.size(); ++i)
            frames.push_back(solidFrame("frame " + std::to_string(i + 1), c.frames[i],
                                        0xff000000u | uint32_t(0x203040 * (i + 1)), int(i % 2) * 3));
        const auto atlas = packAtlas(frames, c.maxSide);
        EXPECT_EQ(atlas.width, c.width);
        EXPECT_EQ(atlas.height, c.height);
        if (c.width == 0) {
            EXPECT_NE(atlas.error.find(c.errorNames), std::string::npos) << atlas.error;
            EXPECT_NE(atlas.error.find(std::to_string(c.maxSide)), std::string::npos) << atlas.error;
            continue;
        }
        EXPECT_EQ(atlas.error, "");
        ASSERT_EQ(atlas.texture.width(), c.width);
        ASSERT_EQ(atlas.texture.height(), c.height);
        ASSERT_EQ(atlas.frames.size(), c.frames.size());
        for (const auto& place : atlas.frames) {
            SCOPED_TRACE(place.name);
            const int i = std::stoi(place.name.substr(6)) - 1;
            const int margin = (i % 2) * 3;
            EXPECT_EQ(place.frame.width, c.frames[i].w);
            EXPECT_EQ(place.frame.height, c.frames[i].h);
            EXPECT_EQ(place.trimX, margin);
            EXPECT_EQ(place.trimY, margin);
            EXPECT_EQ(place.sourceWidth, c.frames[i].w + 2 * margin);
            // Inside the texture with a transparent pixel around it, also at the texture's edges.
            ASSERT_GE(place.frame.x, 1);
            ASSERT_GE(place.frame.y, 1);
            ASSERT_LE(place.frame.x + place.frame.width, c.width - 1);
            ASSERT_LE(place.frame.y + place.frame.height, c.height - 1);
            for (int x = place.frame.x - 1; x <= place.frame.x + place.frame.width; ++x)
                for (int y : {place.frame.y - 1, place.frame.y + place.frame.height})
                    EXPECT_EQ(atlas.texture.row(y)[x] >> 24, 0u) << x << ", " << y;
            for (int y = place.frame.y - 1; y <= place.frame.y + place.frame.height; ++y)
                for (int x : {place.frame.x - 1, place.frame.x + place.frame.width})
                    EXPECT_EQ(atlas.texture.row(y)[x] >> 24, 0u) << x << ", " << y;
            // Its corners hold its colour: no other frame was written over it.
            const uint32_t colour = 0xff000000u | uint32_t(0x203040 * (i + 1));
            for (const auto& [x, y] : {std::pair{0, 0}, {place.frame.width - 1, place.frame.height - 1}})
                EXPECT_EQ(atlas.texture.row(place.frame.y + y)[place.frame.x + x], colour);
        }
    }
}
