// Lays out and rasterises arbitrary bytes as UTF-8 text. The first two bytes choose the style
// (wrap width, alignment, direction, underline, line height); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    // Both style bytes must be there, or size - 2 below would wrap round to a huge length.
    if (size < 2) return 0;
    const uint8_t a = data[0], b = data[1];
    engine::TextStyle style;
    style.font = engine::FontSpec::family((a & 1) ? "HelveticaNeue-Bold" : "Inter", 10.0f + (b & 7));
    // With its bit set, the width runs from 8 to 132 in steps of 4: b = 0x80 gives 8 + 4 * 16 =
    // 72. Otherwise it is 0.
    style.dimensions = engine::Size((a & 2) ? 8.0f + 4.0f * (b >> 3) : 0.0f, (a & 4) ? 40.0f : 0.0f);
    // The remainders keep each cast within 0 to 2. The three fields share bits of a: 0x28 gives 2,
    // 1 and 2.
    style.hAlign = static_cast<engine::TextHAlignment>((a >> 3) % 3);
    style.vAlign = static_cast<engine::TextVAlignment>((a >> 5) % 3);
    style.direction = static_cast<engine::TextDirection>(((a >> 3) ^ (a >> 6)) % 3);
    style.underline = (a & 0x80) != 0;
    style.lineHeight = (b & 0x80) ? 7.0f : 0.0f;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), std::min<size_t>(size - 2, 4096));
    const engine::TextLayout layout = engine::TextLayout::create(text, style);
    // Glyph and text ranges are half-open, so an end equal to the size is still in order.
    for (const engine::TextLine& line : layout.lines())
        if (line.firstGlyph + line.glyphCount > layout.glyphs().size() || line.textBegin > line.textEnd ||
            line.textEnd > text.size())
            __builtin_trap();
    for (const engine::PositionedGlyph& g : layout.glyphs())
        if (g.textOffset > text.size()) __builtin_trap();
    engine::CoverageBitmap bitmap;
    engine::TextRasterizer::rasterize(layout, bitmap);
    return 0;
}
