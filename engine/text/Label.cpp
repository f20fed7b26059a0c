/*
 * Turns a text and its style into a textured rectangle in two stages. Setters store a changed
 * value and run relayout, which builds the pixel layout and the content size and marks the texture
 * stale; a colour change only marks it stale. Drawing then goes through updateTexture, which
 * rasterises the stored layout if needed, so several setters between two draws cost several
 * layouts but one rasterisation. Both stages share the scale that relayout recorded, which
 * converts between the layout's pixels and the node's points.
 */
#include "engine/text/Label.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr const char* kDefaultFamily = "Inter";

// "fonts/Inter-Bold.ttf" -> "Inter-Bold": the family a missing font file most likely was.
std::string familyFromFileName(const std::string& file) {
    // Only the last extension goes: "fonts/Inter.v4.ttf" gives "Inter.v4". A dot in first position
    // is kept, so a name such as ".ttf" does not become empty.
    const size_t slash = file.find_last_of('/');
    std::string stem = file.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    return stem;
}

// NaN, infinity and negative values become 0, which the callers treat as "not set": a fitted side,
// or the font's own line height.
float positiveOrZero(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // An unusable font file does not make this fail, because setTTFFont falls back to a system
    // family; only a failed Node::init returns null.
    Label* label = new Label();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = new Label();
    if (!label->initWithSystemFont(text, family, fontSize, dimensions, hAlign, vAlign)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::create() { return createWithSystemFont("", kDefaultFamily, 12); }

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // initText must come first: the font setter runs the one layout of the initialisation and
    // reads the text, size, box and alignment from the fields.
    if (!initText(text, fontSize, dimensions, hAlign, vAlign)) return false;
    setTTFFont(fontFile);  // lays out
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                               const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!initText(text, fontSize, dimensions, hAlign, vAlign)) return false;
    setSystemFontName(family);  // lays out
    return true;
}

bool Label::initText(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                     TextVAlignment vAlign) {
    if (!Node::init()) return false;
    // Fields are assigned directly because each public setter would lay the text out, here before
    // its font is known.
    _text = text;
    _fontSize = fontSize;
    _dimensions = Size(positiveOrZero(dimensions.width), positiveOrZero(dimensions.height));
    _hAlign = hAlign;
    _vAlign = vAlign;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setTTFFont(const std::string& fontFile) {
    _fontName = fontFile;
    _systemFont = false;
    // An empty resolved path skips loadFile. In either failure _fontPath ends up empty while
    // _systemFont stays false, and that pair is what makes relayout derive a family from the file
    // name. getFontName still returns the file as given.
    _fontPath = fontFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (_fontPath.empty() || FontLibrary::getInstance().loadFile(_fontPath) == kNoFontFace) {
        logAt(LogLevel::Warning, "Label: font file '%s' cannot be used; showing '%s' in the system font",
              fontFile.c_str(), _text.c_str());
        _fontPath.clear();
    }
    relayout();
}

void Label::setSystemFontName(const std::string& family) {
    _fontName = family;
    _fontPath.clear();
    _systemFont = true;
    relayout();
}

void Label::setFontSize(float points) {
    if (points == _fontSize) return;
    _fontSize = points;
    relayout();
}

void Label::setLanguage(const std::string& language) {
    if (language == _language) return;
    _language = language;
    relayout();
}

void Label::setDimensions(float width, float height) {
    const Size d(positiveOrZero(width), positiveOrZero(height));
    if (d == _dimensions) return;
    _dimensions = d;
    relayout();
}

void Label::setLineHeight(float points) {
    const float h = positiveOrZero(points);
    if (h == _lineHeight) return;
    _lineHeight = h;
    relayout();
}

float Label::getLineHeight() const {
    if (_lineHeight > 0) return _lineHeight;
    // The layout measures in pixels, so a font line height of 30 at scale 2 is reported as 15
    // points.
    return _scale > 0 ? _layout.fontLineHeight() / _scale : 0.0f;
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    // Both alignments change together, so setting the two costs one layout.
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    relayout();
}

void Label::setTextDirection(TextDirection direction) {
    if (direction == _direction) return;
    _direction = direction;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    _textColor = color;
    _textureDirty = true;  // same layout, new pixels
    Director::requestRedraw();
}

void Label::setUnderline(bool on) {
    if (on == _underline) return;
    _underline = on;
    relayout();
}

void Label::relayout() {
    const float factor = Director::getInstance()->getContentScaleFactor();
    // Later code divides by _scale, so a zero, negative or non-finite factor is replaced by 1. The
    // value is kept until the next relayout, and drawing uses it even if the director's factor has
    // changed since.
    _scale = std::isfinite(factor) && factor > 0 ? factor : 1.0f;

    TextStyle style;
    if (_systemFont) {
        style.font = FontSpec::family(_fontName.empty() ? kDefaultFamily : _fontName, _fontSize * _scale);
    } else if (!_fontPath.empty()) {
        style.font = FontSpec::file(_fontPath, _fontSize * _scale);
    } else {
        style.font = FontSpec::family(familyFromFileName(_fontName), _fontSize * _scale);
    }
    // A zero side stays zero after scaling and so still means "fit the text"; the same holds for a
    // line height of 0.
    style.dimensions = _dimensions * _scale;
    style.hAlign = _hAlign;
    style.vAlign = _vAlign;
    style.lineHeight = _lineHeight * _scale;
    style.direction = _direction;
    style.underline = _underline;
    style.language = _language;
    _layout = TextLayout::create(_text, style);
    _textureDirty = true;
    Director::requestRedraw();

    // Given sides are kept exactly; fitted sides are the text's pixels in points.
    const Size pixels = _layout.size();
    // With a given width of 100, no given height and a layout 45 pixels high at scale 2, the
    // content size is 100 by 22.5 points.
    Node::setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : pixels.width / _scale,
                              _dimensions.height > 0 ? _dimensions.height : pixels.height / _scale));
}

bool Label::updateTexture() {
    if (!_textureDirty) return _texture != nullptr;
    // Cleared before the work, so a failed rasterisation or upload is not repeated on every draw;
    // the next change sets it again.
    _textureDirty = false;
    TextRasterizer::rasterize(_layout, _textColor, _bitmap);
    if (_bitmap.empty()) {
        // Dropping the old texture keeps a label whose text became empty from still showing the
        // previous text.
        _texture = nullptr;
        return false;
    }
    ++_rasterizeCount;
    Image image;
    // The image takes a copy so that _bitmap keeps its buffer for the next change.
    if (!image.initWithRawData(_bitmap.pixels, _bitmap.width, _bitmap.height, true)) {
        _texture = nullptr;
        return false;
    }
    // A bitmap of unchanged size is written into the existing texture; a different size, or an
    // update that fails, falls through to a new texture.
    if (_texture && _texture->getPixelsWide() == _bitmap.width && _texture->getPixelsHigh() == _bitmap.height &&
        _texture->updateWithImage(image))
        return true;
    _texture = Texture2D::createWithImage(image);
    if (!_texture) logAt(LogLevel::Error, "Label: no texture for '%s'", _text.c_str());
    return _texture != nullptr;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) {
    if (!updateTexture()) return;
    // The texture's top row is the text's top: it sits at the top of the content box, and its
    // texture rows run downwards, so v goes from 1 at the bottom edge to 0 at the top.
    const float w = static_cast<float>(_texture->getPixelsWide()) / _scale;
    const float h = static_cast<float>(_texture->getPixelsHigh()) / _scale;
    // The rectangle takes the texture's size, not the content box's, so the pixels are not
    // stretched. With a content height of 50 and a texture 60 pixels high at scale 2, h is 30 and
    // the rectangle spans y 20 to 50.
    const Rect local(0, _contentSize.height - h, w, h);
    renderer.addTexturedRect(_texture.get(), nodeToWorld, local, Rect(0, 1, 1, -1),
                             premultipliedColor(getDisplayedColor(), getDisplayedOpacity()), _blend);
}

}  // namespace engine
