#include "tools/assetgen/CairoPixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using namespace assetgen;

namespace {

TEST(CairoPixels, ConvertsBothWaysWithRounding) {
    struct Case {
        std::array<uint8_t, 4> straight;
        uint32_t premultiplied;
    };
    const Case cases[] = {
        {{255, 128, 0, 255}, 0xFFFF8000u},  // opaque: unchanged
        {{255, 255, 255, 128}, 0x80808080u},
        {{200, 100, 51, 51}, 0x3328140Au},  // 200*51/255 = 40, 100*51/255 = 20, 51*51/255 = 10.2
        {{255, 0, 0, 1}, 0x01010000u},
        {{0, 0, 0, 0}, 0x00000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.premultiplied);
        uint32_t argb = 0;
        premultipliedRow(c.straight.data(), 1, &argb);
        EXPECT_EQ(argb, c.premultiplied);
        std::array<uint8_t, 4> back{};
        straightRgbaRow(&c.premultiplied, 1, back.data());
        EXPECT_EQ(back[3], c.straight[3]);
        // Back to straight, a channel may be off by the precision lost at low alpha, never more.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], c.straight[k], c.straight[3] ? 255.0 / c.straight[3] : 0) << k;
    }
}

TEST(CairoPixels, TransparentPixelsComeOutAllZeroAndOverbrightChannelsClamp) {
    // A transparent pixel with colour left in it (cairo never writes one, but a buffer may hold it)
    // and a channel above its alpha: straight values stay in range.
    const uint32_t argb[3] = {0x00FF00FFu, 0x10FF2010u, 0x80402000u};
    uint8_t rgba[12];
    straightRgbaRow(argb, 3, rgba);
    const uint8_t expected[12] = {0, 0, 0, 0, 255, 255, 255, 16, 128, 64, 0, 128};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rgba[i], expected[i]) << i;
}

}  // namespace
