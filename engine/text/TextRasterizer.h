#pragma once
// Draws a TextLayout with FreeType into a bitmap of the layout's size (whole pixels), rows top
// first. Glyph images are cached per face, size, glyph and quarter-pixel offset. Main thread only.
// A layout larger than kMaxSide on a side (or kMaxPixels in all) gives an empty bitmap and a log line.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/text/TextLayout.h"

namespace engine {

// 8-bit coverage: 0 = nothing, 255 = fully inside a glyph.
struct CoverageBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width × height, rows top first
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return width == 0 || height == 0; }
};

// Premultiplied RGBA8 (r, g, b already multiplied by a), rows top first.
struct RgbaBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    bool empty() const { return width == 0 || height == 0; }
};

class TextRasterizer {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 32 * 1024 * 1024;

    // Coverage of every glyph and underline of `layout`; `out`'s buffer is reused.
    static void rasterize(const TextLayout& layout, CoverageBitmap& out);
    static CoverageBitmap rasterize(const TextLayout& layout);
    // The same with `color` applied (its alpha scales the coverage), premultiplied.
    static void rasterize(const TextLayout& layout, Color4B color, RgbaBitmap& out);
    static RgbaBitmap rasterize(const TextLayout& layout, Color4B color);

    // One glyph alone, in a bitmap just big enough for it (empty for a glyph with no outline).
    static CoverageBitmap rasterizeGlyph(FontFaceId face, uint32_t glyph, float sizePx);

    // Drops the cached glyph images.
    static void clearCache();
};

}  // namespace engine
