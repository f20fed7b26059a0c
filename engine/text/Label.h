#pragma once
// Label: a node that shows a text, laid out by TextLayout and drawn as one texture.
//
// Units: font size, dimensions and line height in points. The text is laid out and rasterised at
// the content scale factor of the moment it changes (points × factor = pixels), so it is sharp at
// that density; the content size is the text's size in points, or the dimensions where given.
// Wrapping: a dimensions width > 0 wraps the text at that width; a height > 0 fixes the height
// (text beyond it is cut off); a zero side fits the text.
//
// Layout happens at once on every change, so getContentSize and getBoundingBox are right straight
// after a setter; the texture is rasterised and uploaded on the next draw that follows a change,
// never again while nothing changes.
//
// Colour: the text colour (setTextColor, white by default) is baked into the texture; the node's
// colour and opacity (setColor, setOpacity) tint and fade it when drawn, as for a sprite.
// Fonts: a TTF/OTF file found through FileUtils' search paths, or a system font family. A font
// file that cannot be found falls back to the system family named like the file ("Inter-Bold"
// from "fonts/Inter-Bold.ttf", else Inter) with a "Label: " log line, so the text still shows.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"
#include "engine/text/TextTypes.h"

namespace engine {

class Texture2D;

class Label : public Node {
public:
    // Autoreleased labels; null only when the node cannot be made.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* create();  // empty, in the default system family at 12 points

    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    // --- text and font ---
    void setString(const std::string& text);              // UTF-8
    const std::string& getString() const { return _text; }
    void setTTFFont(const std::string& fontFile);         // switches to a font file
    void setSystemFontName(const std::string& family);    // switches to a system family
    const std::string& getFontName() const { return _fontName; }  // file or family as given
    bool isSystemFont() const { return _systemFont; }
    void setFontSize(float points);
    float getFontSize() const { return _fontSize; }
    void setSystemFontSize(float points) { setFontSize(points); }
    float getSystemFontSize() const { return _fontSize; }
    // BCP 47 language of the text ("ja", "zh-Hant"): picks regional CJK forms; empty guesses.
    void setLanguage(const std::string& language);

    // --- box and lines ---
    void setDimensions(float width, float height);
    void setDimensions(const Size& d) { setDimensions(d.width, d.height); }
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    float getWidth() const { return _dimensions.width; }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    float getHeight() const { return _dimensions.height; }
    // Points from one line to the next; 0 restores the font's own. getLineHeight answers the
    // value in use: the one set, or the font's (ascent + descent + line gap).
    void setLineHeight(float points);
    float getLineHeight() const;
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    void setTextDirection(TextDirection direction);       // AUTO by default
    int getStringNumLines() const { return static_cast<int>(_layout.lines().size()); }

    // --- look ---
    void setTextColor(const Color4B& color);              // straight RGBA; white by default
    const Color4B& getTextColor() const { return _textColor; }
    void enableUnderline() { setUnderline(true); }
    void disableUnderline() { setUnderline(false); }
    void setUnderline(bool on);
    bool isUnderlined() const { return _underline; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; requestRedraw(); }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // --- inspection (tests, tools) ---
    const TextLayout& getLayout() const { return _layout; }   // in pixels at getRenderScale()
    float getRenderScale() const { return _scale; }            // pixels per point of the layout
    Texture2D* getTexture() const { return _texture.get(); }  // null until drawn, or when empty
    unsigned getRasterizeCount() const { return _rasterizeCount; }  // textures made so far

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) override;

protected:
    Label() = default;

private:
    // What both initialisers set before the font (which lays the text out).
    bool initText(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                  TextVAlignment vAlign);
    void relayout();          // lays the text out again and updates the content size
    bool updateTexture();     // rasterises and uploads after a change; false when there is nothing

    std::string _text;
    std::string _fontName;     // as given by the caller
    std::string _fontPath;     // the resolved file for a TTF label ("" when it fell back)
    bool _systemFont = true;
    float _fontSize = 12;
    Size _dimensions;
    float _lineHeight = 0;     // 0: the font's own
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    TextDirection _direction = TextDirection::AUTO;
    std::string _language;
    Color4B _textColor = Color4B::WHITE;
    bool _underline = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;

    TextLayout _layout;
    float _scale = 1;          // content scale factor the layout was made at
    bool _textureDirty = true;
    RefPtr<Texture2D> _texture;
    RgbaBitmap _bitmap;        // reused between rasterisations
    unsigned _rasterizeCount = 0;
};

}  // namespace engine
