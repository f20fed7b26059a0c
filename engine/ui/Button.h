#pragma once
// Button: a widget that shows one image per state (normal, pressed, disabled) and an optional title.
//
// Images come from files (TextureResType::LOCAL, through the texture cache) or from frames of the
// SpriteFrameCache (TextureResType::PLIST). The look follows the widget's state: disabled (not
// bright) shows the disabled image, pressed (highlighted, the finger down and inside) the pressed
// image, otherwise the normal one; a state without its own image shows the normal image. An image
// that cannot be loaded leaves its state without an image, with a "Button: " log line; an empty
// name clears it.
//
// Size (points): the content size follows the normal image, or the title when there is no normal
// image (so a text-only button is hit where its text is), or stays zero. setContentSize fixes the
// size instead and stretches every image to it; ignoreContentAdaptWithSize(true) returns to
// following the image. Images fill the content rectangle, the title is centred on it. Anchor
// (0.5, 0.5); touch enabled; act on TouchEventType::ENDED (or a click listener).
//
// Children: the images are children at z-order −1 and the title a child at z-order 1, so nodes a
// caller adds at z-order 0 (a caption image, an icon) draw between them. Colour and opacity
// cascade to all of them. `create` returns an autoreleased button.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    // Missing images are logged and left out; the button is made all the same.
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
              TextureResType type);

    // --- images ---
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& image, TextureResType type = TextureResType::LOCAL);
    // The image sprites, null for a state without its own image. Owned by the button.
    Sprite* getRendererNormal() const { return _images[NORMAL].get(); }
    Sprite* getRendererClicked() const { return _images[PRESSED].get(); }
    Sprite* getRendererDisabled() const { return _images[DISABLED].get(); }
    // The sprite drawn now (null when the state shows nothing).
    Sprite* getShownRenderer() const;
    Size getNormalTextureSize() const;  // the normal image's own size in points; zero without one

    // --- title ---
    void setTitleText(const std::string& text);  // UTF-8; made on first use
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);  // default white
    Color3B getTitleColor() const { return _titleColor; }
    void setTitleFontSize(float points);  // default 14
    float getTitleFontSize() const { return _titleFontSize; }
    // A ".ttf"/".otf" name is a font file (found through the search paths), anything else a system
    // family. Default: the system's default family.
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return _titleFontName; }
    Label* getTitleRenderer() const { return _title.get(); }  // null until a title is set; owned

    // --- size ---
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _adaptSize; }

protected:
    Button();

    void onPressStateChangedToNormal() override { showState(NORMAL); }
    void onPressStateChangedToPressed() override { showState(PRESSED); }
    void onPressStateChangedToDisabled() override { showState(DISABLED); }

private:
    enum State { NORMAL = 0, PRESSED = 1, DISABLED = 2 };

    void loadImage(State state, const std::string& image, TextureResType type);
    void showState(State state);
    void adaptSize();
    void layoutChildren();
    void ensureTitle();

    RefPtr<Sprite> _images[3];
    State _shownState = NORMAL;
    RefPtr<Label> _title;
    Color3B _titleColor = Color3B::WHITE;
    float _titleFontSize = 14;
    std::string _titleFontName;
    bool _adaptSize = true;
};

}  // namespace engine::ui
