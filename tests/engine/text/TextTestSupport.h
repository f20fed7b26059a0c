#pragma once
// Small helpers for the text tests: where the ink of a bitmap lies, and whether a glyph is a real
// letter rather than the font's .notdef box.
#include <optional>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"

namespace text_test {

struct Ink { int minX, minY, maxX, maxY; };  // inclusive pixel bounds

inline std::optional<Ink> inkBounds(const engine::CoverageBitmap& bm, uint8_t threshold = 32) {
    std::optional<Ink> ink;
    for (int y = 0; y < bm.height; ++y)
        for (int x = 0; x < bm.width; ++x) {
            if (bm.at(x, y) < threshold) continue;
            if (!ink) ink = Ink{x, y, x, y};
            ink->minX = std::min(ink->minX, x); ink->maxX = std::max(ink->maxX, x);
            ink->minY = std::min(ink->minY, y); ink->maxY = std::max(ink->maxY, y);
        }
    return ink;
}

inline int inkSum(const engine::CoverageBitmap& bm) {
    int sum = 0;
    for (uint8_t v : bm.pixels) sum += v;
    return sum;
}

// A glyph that is not .notdef: its index is not 0, it has ink, and its image differs from the
// image of the face's .notdef at the same size.
inline bool drawsRealGlyph(const engine::PositionedGlyph& g, float sizePx) {
    if (g.glyph == 0) return false;
    const engine::CoverageBitmap image = engine::TextRasterizer::rasterizeGlyph(g.face, g.glyph, sizePx);
    const engine::CoverageBitmap notdef = engine::TextRasterizer::rasterizeGlyph(g.face, 0, sizePx);
    if (image.empty() || inkSum(image) == 0) return false;
    return image.width != notdef.width || image.height != notdef.height || image.pixels != notdef.pixels;
}

// The first glyph showing the text at `byteOffset`, or nullptr.
inline const engine::PositionedGlyph* glyphAt(const engine::TextLayout& layout, uint32_t byteOffset) {
    for (const auto& g : layout.glyphs())
        if (g.textOffset == byteOffset) return &g;
    return nullptr;
}

inline std::string familyOf(engine::FontFaceId face) { return engine::FontLibrary::getInstance().info(face).family; }

inline engine::TextStyle style(const std::string& family, float size, engine::Size box = {}) {
    engine::TextStyle s;
    s.font = engine::FontSpec::family(family, size);
    s.dimensions = box;
    return s;
}

}  // namespace text_test
