#pragma once
// Value types shared by text layout, rasterising and labels. Everything here is in pixels: the
// label converts points to pixels with the content scale factor before it lays text out.
#include <string>

#include "engine/base/Math.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Paragraph direction. AUTO takes it from the first strong letter of each paragraph (left to right
// when there is none); LTR and RTL force it.
enum class TextDirection { AUTO, LTR, RTL };

// Which font to use. A file is a TTF/OTF/TTC path; a family is a system font name looked up
// through fontconfig ("Inter", "Noto Sans", "HelveticaNeue-Bold"). A family that is not installed
// falls back to Inter, then Noto Sans. Letters the font lacks come from installed Noto fonts.
struct FontSpec {
    enum class Kind { File, Family };
    Kind kind = Kind::Family;
    std::string name;      // file path or family name; a family may end in a style ("-Bold", "-Medium")
    float size = 16;       // em size in pixels
    bool bold = false;     // ask for a bold face (family lookups and the fallback fonts)

    static FontSpec file(std::string path, float sizePx) { return {Kind::File, std::move(path), sizePx, false}; }
    static FontSpec family(std::string family, float sizePx, bool bold = false) {
        return {Kind::Family, std::move(family), sizePx, bold};
    }
};

// Everything that decides how a text is laid out (a definition struct: set what you need).
struct TextStyle {
    FontSpec font;
    // Box in pixels. A width > 0 wraps the text at that width and is the layout's width; a
    // height > 0 is the layout's height (text that does not fit is cut off when rasterised).
    // A zero side fits the text.
    Size dimensions;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float lineHeight = 0;  // pixels from one line to the next; 0 = the fonts' own line height
    TextDirection direction = TextDirection::AUTO;
    bool underline = false;
    // Optional BCP 47 language ("ja", "zh-Hant") used for shaping and to pick the Chinese,
    // Japanese or Korean forms of shared ideographs. Empty: guessed from the text.
    std::string language;
};

}  // namespace engine
