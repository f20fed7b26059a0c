/*
 * Draws a finished TextLayout into a coverage bitmap, or into premultiplied RGBA built from one.
 * Each glyph position is split into a whole pixel and a quarter-pixel step; cachedGlyph supplies
 * the matching image, rendered by FreeType on first use, and over() blends it in. Underlines
 * follow as rectangles with soft edges. The glyph cache and the scratch bitmap are shared by the
 * whole process without a lock, so calls must not overlap.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <freetype/ftoutln.h>

#include "engine/base/Log.h"
#include "engine/text/FontInternal.h"

namespace engine {

namespace {

constexpr int kSubpixelSteps = 4;                  // glyph images per pixel of horizontal offset
constexpr size_t kCacheBudgetBytes = 8u << 20;     // cached glyph pixels before the cache is dropped

struct GlyphKey {
    FontFaceId face;
    uint32_t glyph;
    int32_t size26;
    int32_t subpixel;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        // Face and glyph fill separate halves of the 64 bits. The step stays below 4, so it fits
        // in the 8 bits under the size. The final shift folds high bits into the low ones.
        uint64_t h = (static_cast<uint64_t>(k.face) << 32) ^ k.glyph;
        h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.size26)) << 8 | static_cast<uint32_t>(k.subpixel)) *
             0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// An image without pixels is a valid entry: blank glyphs and failed loads are cached as such and
// not tried again until the cache is dropped.
struct GlyphImage {
    int left = 0, top = 0;   // bitmap offset from the pen: left, and up from the baseline
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

struct GlyphCache {
    std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> images;
    size_t bytes = 0;
};

GlyphCache& cache() {
    static GlyphCache* c = new GlyphCache();  // lives as long as the font library (never destroyed)
    return *c;
}

GlyphImage renderGlyph(FontFaceId face, uint32_t glyph, int size26, int subpixel) {
    GlyphImage img;
    FT_Face ft = FontLibrary::getInstance().impl().ftFace(face, size26);
    if (!ft) return img;
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return img;
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return img;
    // Shifts the outline before it is rendered, in 1/64 px: step 1 moves it 16 units, step 3 moves
    // it 48, which is 0.75 px.
    FT_Outline_Translate(&slot->outline, subpixel * 64 / kSubpixelSteps, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return img;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return img;
    img.left = slot->bitmap_left;
    img.top = slot->bitmap_top;
    img.width = static_cast<int>(bm.width);
    img.height = static_cast<int>(bm.rows);
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        // With a negative pitch the buffer begins at the bottom row, so row y is found by counting
        // from the far end. The copy is stored top row first and without padding.
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(img.height - 1 - y) * -bm.pitch;
        std::copy(row, row + img.width, img.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width);
    }
    return img;
}

// The reference holds until the cache is next cleared, which a later call may do. Use it before
// asking for another glyph.
const GlyphImage& cachedGlyph(FontFaceId face, uint32_t glyph, int size26, int subpixel) {
    GlyphCache& c = cache();
    const GlyphKey key{face, glyph, size26, subpixel};
    if (auto it = c.images.find(key); it != c.images.end()) return it->second;
    // Tested before the insertion, so the total can pass the budget by one image. Clearing at this
    // point also cannot destroy the image about to be returned.
    if (c.bytes > kCacheBudgetBytes) {
        c.images.clear();
        c.bytes = 0;
    }
    GlyphImage img = renderGlyph(face, glyph, size26, subpixel);
    c.bytes += img.pixels.size() + sizeof(GlyphImage);
    return c.images.emplace(key, std::move(img)).first->second;
}

// Source-over of coverage: the union of two shapes that overlap (joined letters, marks).
inline uint8_t over(uint8_t dst, uint8_t src) {
    // Adding 127 rounds the division. 128 over 128 gives 128 + 64 = 192, and full coverage on
    // either side gives 255, so the sum fits a byte.
    return static_cast<uint8_t>(src + (dst * (255 - src) + 127) / 255);
}

void fillRect(const Rect& r, CoverageBitmap& out) {
    const float x0 = std::max(0.0f, r.getMinX()), x1 = std::min(static_cast<float>(out.width), r.getMaxX());
    const float y0 = std::max(0.0f, r.getMinY()), y1 = std::min(static_cast<float>(out.height), r.getMaxY());
    if (!(x0 < x1) || !(y0 < y1)) return;
    for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y) {
        const float cy = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
        for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
            const float cx = std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x));
            // Coverage is the share of the pixel's area inside the rectangle. An underline from y
            // 21.5 to 22.5 fills half of rows 21 and 22, each with 128.
            const auto a = static_cast<uint8_t>(std::clamp(cx * cy, 0.0f, 1.0f) * 255.0f + 0.5f);
            uint8_t& d = out.pixels[static_cast<size_t>(y) * out.width + x];
            d = over(d, a);
        }
    }
}

bool sizeAllowed(const TextLayout& layout, int& w, int& h) {
    const Size s = layout.size();
    // The negated test also catches NaN, and the product is taken in 64 bits to avoid overflow. On
    // refusal w and h are left untouched.
    if (!(s.width >= 0 && s.height >= 0) || s.width > TextRasterizer::kMaxSide || s.height > TextRasterizer::kMaxSide ||
        static_cast<int64_t>(s.width) * static_cast<int64_t>(s.height) > TextRasterizer::kMaxPixels) {
        logAt(LogLevel::Error, "Font: text of %.0f x %.0f px is too large to draw", static_cast<double>(s.width),
              static_cast<double>(s.height));
        return false;
    }
    w = static_cast<int>(s.width);
    h = static_cast<int>(s.height);
    return true;
}

}  // namespace

void TextRasterizer::rasterize(const TextLayout& layout, CoverageBitmap& out) {
    int w = 0, h = 0;
    // A refused layout leaves an empty 0 x 0 bitmap, not the previous contents of out.
    if (!sizeAllowed(layout, w, h)) w = h = 0;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    if (w == 0 || h == 0) return;
    const int size26 = static_cast<int>(std::lround(layout.fontSize() * 64.0f));
    for (const PositionedGlyph& g : layout.glyphs()) {
        if (!std::isfinite(g.x) || !std::isfinite(g.y)) continue;
        const float fx = std::floor(g.x);
        // x = 10.9 leaves 0.9, which rounds to step 4 and becomes step 0 of pixel 11. Using floor
        // keeps the remainder positive left of the box: -0.3 becomes pixel -1, step 3.
        int subpixel = static_cast<int>(std::lround((g.x - fx) * kSubpixelSteps));
        int penX = static_cast<int>(fx);
        if (subpixel == kSubpixelSteps) { subpixel = 0; ++penX; }
        const int penY = static_cast<int>(std::lround(g.y));
        const GlyphImage& img = cachedGlyph(g.face, g.glyph, size26, subpixel);
        const int x0 = penX + img.left, y0 = penY - img.top;
        // Clips in the image's own coordinates. With w 100 and x0 95, a 10 px wide image draws
        // columns 0 to 4; one wholly outside gets an empty range, and no pixel is addressed.
        const int cx0 = std::max(0, -x0), cx1 = std::min(img.width, w - x0);
        const int cy0 = std::max(0, -y0), cy1 = std::min(img.height, h - y0);
        for (int y = cy0; y < cy1; ++y) {
            const uint8_t* src = &img.pixels[static_cast<size_t>(y) * img.width];
            uint8_t* dst = &out.pixels[static_cast<size_t>(y0 + y) * w];
            for (int x = cx0; x < cx1; ++x)
                if (src[x]) dst[x0 + x] = over(dst[x0 + x], src[x]);
        }
    }
    for (const Rect& r : layout.underlines()) fillRect(r, out);
}

CoverageBitmap TextRasterizer::rasterize(const TextLayout& layout) {
    CoverageBitmap out;
    rasterize(layout, out);
    return out;
}

void TextRasterizer::rasterize(const TextLayout& layout, Color4B color, RgbaBitmap& out) {
    static CoverageBitmap* scratch = new CoverageBitmap();  // reused between calls (main thread)
    rasterize(layout, *scratch);
    out.width = scratch->width;
    out.height = scratch->height;
    out.pixels.resize(scratch->pixels.size() * 4);
    // The premultiplied pixel of each coverage value, looked up rather than computed per pixel.
    uint8_t table[256][4];
    for (unsigned c = 0; c < 256; ++c) {
        // Coverage is scaled by the colour's alpha first, and the channels by that result.
        // Coverage 128 with alpha 128 gives 64, and a red of 255 is then stored as 64.
        const unsigned a = (c * color.a + 127u) / 255u;
        table[c][0] = static_cast<uint8_t>((color.r * a + 127u) / 255u);
        table[c][1] = static_cast<uint8_t>((color.g * a + 127u) / 255u);
        table[c][2] = static_cast<uint8_t>((color.b * a + 127u) / 255u);
        table[c][3] = static_cast<uint8_t>(a);
    }
    uint8_t* px = out.pixels.data();
    for (uint8_t c : scratch->pixels) {
        std::memcpy(px, table[c], 4);
        px += 4;
    }
}

RgbaBitmap TextRasterizer::rasterize(const TextLayout& layout, Color4B color) {
    RgbaBitmap out;
    rasterize(layout, color, out);
    return out;
}

// Copies the image at step 0, so the result outlives the cache entry. A size outside (0, 4096],
// NaN included, gives an empty bitmap.
CoverageBitmap TextRasterizer::rasterizeGlyph(FontFaceId face, uint32_t glyph, float sizePx) {
    CoverageBitmap out;
    if (!(sizePx > 0) || sizePx > 4096) return out;
    const GlyphImage& img = cachedGlyph(face, glyph, static_cast<int>(std::lround(sizePx * 64.0f)), 0);
    out.width = img.width;
    out.height = img.height;
    out.pixels = img.pixels;
    return out;
}

void TextRasterizer::clearCache() {
    cache().images.clear();
    // The count must go with the images; a stale total would trigger needless clearing later.
    cache().bytes = 0;
}

}  // namespace engine
