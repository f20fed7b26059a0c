#pragma once
// A laid-out text: UTF-8 in, lines of positioned glyphs out, everything in pixels with the origin
// at the top-left of the layout's box and y growing downwards (the order the bitmap's rows run).
//
// The layout picks a font per run of text by coverage (the primary font, then installed Noto fonts
// per script), shapes each run with HarfBuzz, orders runs with the Unicode bidirectional algorithm
// (FriBiDi), wraps at the box width, and aligns lines inside the box. "\n", "\r\n" and "\r" end a
// paragraph; tabs count as spaces; other control characters are dropped; ill-formed UTF-8 shows
// as U+FFFD. A font that cannot be found gives an empty layout and a "Font: " log line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextTypes.h"

namespace engine {

struct PositionedGlyph {
    FontFaceId face = kNoFontFace;
    uint32_t glyph = 0;        // glyph index in the face (0 would be .notdef)
    float x = 0, y = 0;        // pen position: x from the box's left, y = the line's baseline from the top
    uint32_t textOffset = 0;   // byte offset in the UTF-8 input of the character(s) it shows
};

struct TextLine {
    float top = 0, height = 0;  // the line's box, from the layout's top
    float baseline = 0;         // from the layout's top (a whole pixel)
    float ascent = 0, descent = 0;  // largest of the fonts on the line
    float left = 0, width = 0;  // the glyphs' extent after alignment; trailing spaces at a wrap hang outside
    uint32_t firstGlyph = 0, glyphCount = 0;  // range in TextLayout::glyphs()
    uint32_t textBegin = 0, textEnd = 0;      // byte range of the input on the line (with hung spaces)
    bool rightToLeft = false;   // the paragraph's direction
};

class TextLayout {
public:
    TextLayout() = default;
    static TextLayout create(std::string_view utf8, const TextStyle& style);

    const std::vector<PositionedGlyph>& glyphs() const { return _glyphs; }
    const std::vector<TextLine>& lines() const { return _lines; }
    const std::vector<Rect>& underlines() const { return _underlines; }  // top-left rectangles, px

    // The box in whole pixels: the dimensions where given, otherwise the text's extent.
    Size size() const { return _size; }
    float fontSize() const { return _fontSize; }          // em size in pixels (26.6-rounded)
    // The natural distance between lines of the primary font (ascent + descent + line gap), px.
    float fontLineHeight() const { return _fontLineHeight; }
    bool empty() const { return _glyphs.empty(); }

private:
    friend class TextLayoutBuilder;
    std::vector<PositionedGlyph> _glyphs;
    std::vector<TextLine> _lines;
    std::vector<Rect> _underlines;
    Size _size;
    float _fontSize = 0;
    float _fontLineHeight = 0;
};

}  // namespace engine
