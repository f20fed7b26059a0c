/*
 * Converts pixel rows between cairo's premultiplied words and straight bytes; going to
 * premultiplied and back loses colour precision at low alpha.
 */
#include "tools/assetgen/CairoPixels.h"

#include <algorithm>

namespace assetgen {

void straightRgbaRow(const uint32_t* argb, int width, uint8_t* rgba) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const uint32_t p = argb[x];
        const uint32_t a = p >> 24;
        rgba[3] = static_cast<uint8_t>(a);
        if (a == 0) {
            rgba[0] = rgba[1] = rgba[2] = 0;
            continue;
        }
        // Adding a / 2 rounds to the nearest: c = 50, a = 128 gives (12750 + 64) / 128 = 100. The
        // cap stops a colour larger than its alpha from wrapping in the byte.
        const auto unmul = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
        rgba[0] = unmul((p >> 16) & 0xff);
        rgba[1] = unmul((p >> 8) & 0xff);
        rgba[2] = unmul(p & 0xff);
    }
}

void premultipliedRow(const uint8_t* rgba, int width, uint32_t* argb) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const uint32_t a = rgba[3];
        // For c = 100, a = 128 this is (12800 + 127) / 255 = 50.
        const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
        argb[x] = (a << 24) | (mul(rgba[0]) << 16) | (mul(rgba[1]) << 8) | mul(rgba[2]);
    }
}

}  // namespace assetgen
