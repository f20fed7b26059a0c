/*
 * Holds up to three state images and a title as child nodes and keeps them fitted to the widget's
 * content size. A change that can affect the size runs adaptSize first and layoutChildren second,
 * because scales and centre are computed from the content size. A state change only switches which
 * sprite is visible. The title label is made on demand, so its colour, size and font name are also
 * kept in fields and applied when it appears.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace engine::ui {

namespace {

constexpr int kImageZ = -1;
constexpr int kTitleZ = 1;

// Decides by the text after the last dot, ignoring case: "Title.TTF" is a file, while
// "HelveticaNeue-Bold" has no dot and counts as a family.
bool isFontFile(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// The state indexes the table unchecked, so it must be 0 to 2, in the order of the State enum.
const char* stateName(int state) {
    static const char* const names[] = {"normal", "pressed", "disabled"};
    return names[state];
}

}  // namespace

Button::Button() = default;

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    auto* button = new Button();
    if (!button->init(normalImage, pressedImage, disabledImage, type)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normalImage, pressedImage, disabledImage, type);
    return true;
}

// --- images ------------------------------------------------------------------------------------

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& image, TextureResType type) { loadImage(NORMAL, image, type); }

void Button::loadTexturePressed(const std::string& image, TextureResType type) { loadImage(PRESSED, image, type); }

void Button::loadTextureDisabled(const std::string& image, TextureResType type) { loadImage(DISABLED, image, type); }

void Button::loadImage(State state, const std::string& image, TextureResType type) {
    // The old sprite goes before the new one is loaded, so a failed load leaves the slot null
    // instead of keeping a stale image. The explicit Node:: call bypasses virtual dispatch.
    if (_images[state]) {
        Node::removeChild(_images[state].get(), true);
        _images[state] = nullptr;
    }
    if (!image.empty()) {
        Sprite* sprite = type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(image) : Sprite::create(image);
        if (sprite) {
            _images[state] = sprite;
            Node::addChild(sprite, kImageZ);
        } else {
            logAt(LogLevel::Warning, "Button: no %s image %s; the state shows the normal image", stateName(state),
                  image.c_str());
        }
    }
    // Only the normal image can set the button's size; the other two are stretched to whatever
    // size results.
    if (state == NORMAL) adaptSize();
    layoutChildren();
    // Reapplied because a new sprite may belong to a state that is not shown: a pressed image
    // loaded while the button is normal gets hidden here.
    showState(_shownState);
}

Sprite* Button::getShownRenderer() const {
    if (_images[_shownState]) return _images[_shownState].get();
    return _images[NORMAL].get();
}

Size Button::getNormalTextureSize() const {
    return _images[NORMAL] ? _images[NORMAL]->getContentSize() : Size::ZERO;
}

void Button::showState(State state) {
    _shownState = state;
    Sprite* shown = getShownRenderer();
    // Compares sprites, not states, so the normal image stays visible when it stands in for a
    // state without one.
    for (const auto& image : _images)
        if (image) image->setVisible(image.get() == shown);
}

// --- title -------------------------------------------------------------------------------------

void Button::ensureTitle() {
    if (_title) return;
    _title = Label::create();
    if (!_title) return;
    _title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    _title->setFontSize(_titleFontSize);
    if (!_titleFontName.empty()) {
        if (isFontFile(_titleFontName)) {
            _title->setTTFFont(_titleFontName);
        } else {
            _title->setSystemFontName(_titleFontName);
        }
    }
    _title->setColor(_titleColor);
    Node::addChild(_title.get(), kTitleZ);
}

void Button::setTitleText(const std::string& text) {
    // Empty text does not create a label, but on an existing label it goes through and clears the
    // title.
    if (!_title && text.empty()) return;
    ensureTitle();
    if (!_title) return;
    _title->setString(text);
    adaptSize();
    layoutChildren();
}

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    if (_title) _title->setColor(color);
}

void Button::setTitleFontSize(float points) {
    _titleFontSize = points;
    if (!_title) return;
    _title->setFontSize(points);
    adaptSize();
    layoutChildren();
}

void Button::setTitleFontName(const std::string& fontName) {
    _titleFontName = fontName;
    if (!_title) return;
    if (fontName.empty()) {
        // An empty name must also undo an earlier font, so the default family is read from a fresh
        // label that is never added to the button.
        if (Label* plain = Label::create()) _title->setSystemFontName(plain->getFontName());  // the default family
    } else if (isFontFile(fontName)) {
        _title->setTTFFont(fontName);
    } else {
        _title->setSystemFontName(fontName);
    }
    adaptSize();
    layoutChildren();
}

// --- size --------------------------------------------------------------------------------------

void Button::setContentSize(const Size& size) {
    // A size given from outside ends automatic sizing; otherwise the next title or image change
    // would overwrite it.
    _adaptSize = false;
    Widget::setContentSize(size);
    layoutChildren();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    // With false, adaptSize returns at once and the current size simply stays fixed.
    _adaptSize = ignore;
    adaptSize();
    layoutChildren();
}

void Button::adaptSize() {
    if (!_adaptSize) return;
    Size size = Size::ZERO;
    // The normal image wins over the title. A title with empty text counts as none, which leaves
    // the size zero.
    if (_images[NORMAL]) {
        size = _images[NORMAL]->getContentSize();
    } else if (_title && !_title->getString().empty()) {
        size = _title->getContentSize();
    }
    // Calls the base version because the button's own setContentSize would switch automatic sizing
    // off.
    Widget::setContentSize(size);
}

void Button::layoutChildren() {
    const Vec2 centre{_contentSize.width / 2, _contentSize.height / 2};
    for (const auto& image : _images) {
        if (!image) continue;
        const Size own = image->getContentSize();
        image->setPosition(centre);
        // A 50 × 20 image in a 100 × 40 button gets scales 2 and 2. A side of zero keeps scale 1,
        // which avoids a division by zero. The title is only centred, never scaled.
        image->setScale(own.width > 0 ? _contentSize.width / own.width : 1.0f,
                        own.height > 0 ? _contentSize.height / own.height : 1.0f);
    }
    if (_title) _title->setPosition(centre);
}

}  // namespace engine::ui
