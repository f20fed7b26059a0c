/*
 * Builds sprites, plain nodes, layers and buttons and puts them into the scene tree in one call.
 * Shorter overloads fill in defaults and forward to a fuller one. Each node made passes through
 * attach(), which deals with parent, z-order and position; sprites, nodes and layers get there
 * through place(), which adds a tag and name, and buttons through placeButton(), which sets the
 * anchor and stops on null. When a sprite or button cannot be made, the parent is left untouched.
 */
#include "app/layout/NodeBuilders.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::TextureResType;

namespace {

// Hands the node back in its own type, so that a builder can return the call directly. `node` must
// not be null; the callers check whatever may fail before they come here.
template <typename N>
N* attach(N* node, Node* parent, int zOrder, const Vec2& position) {
    if (parent) parent->addChild(node, zOrder);
    else node->setLocalZOrder(zOrder);
    node->setPosition(position);
    return node;
}

template <typename N>
N* place(N* node, Node* parent, int zOrder, const Vec2& position, int tag, const std::string& name) {
    attach(node, parent, zOrder, position);
    node->setTag(tag);
    node->setName(name);
    return node;
}

// The file wins over a sprite frame of the same name. A file that exists but gives no sprite does
// not end the search: the frame cache is still asked, and only when both fail is the warning
// logged.
Sprite* spriteFromFileOrFrame(const std::string& file) {
    if (FileUtils::getInstance()->isFileExist(file)) {
        if (Sprite* sprite = Sprite::create(file)) return sprite;
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(file))
        return Sprite::createWithSpriteFrame(frame);
    logAt(LogLevel::Warning, "Layout: no image or sprite frame named \"%s\"", file.c_str());
    return nullptr;
}

}  // namespace

Sprite* createSprite(const std::string& file, Node* parent, int zOrder, const Vec2& position, float scale,
                     float rotation, const Vec2& anchor, int tag, const std::string& name) {
    Sprite* sprite = spriteFromFileOrFrame(file);
    // Leaves before place(), which would use the null pointer; the reason has been logged by then.
    if (!sprite) return nullptr;
    place(sprite, parent, zOrder, position, tag, name);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

Sprite* createSprite(const std::string& file, Node* parent, int zOrder, const Vec2& position, int tag,
                     const std::string& name) {
    return createSprite(file, parent, zOrder, position, 1.0f, 0.0f, Vec2::ANCHOR_MIDDLE, tag, name);
}

Sprite* createSprite(const std::string& file, Node* parent, const Vec2& position, int tag, const std::string& name) {
    return createSprite(file, parent, 0, position, 1.0f, 0.0f, Vec2::ANCHOR_MIDDLE, tag, name);
}

Sprite* createSprite(const std::string& file, Node* parent, const Vec2& position, const Vec2& anchor, int tag,
                     const std::string& name) {
    return createSprite(file, parent, 0, position, 1.0f, 0.0f, anchor, tag, name);
}

Node* createNode(Node* parent, int zOrder, const Vec2& position, int tag, const std::string& name) {
    return place(Node::create(), parent, zOrder, position, tag, name);
}

Layer* createLayer(float width, float height, Node* parent, int zOrder, const Vec2& position, const Vec2& anchor,
                   int tag, const std::string& name) {
    Layer* layer = Layer::create();
    layer->setContentSize(Size{width, height});
    // With this flag off, the position says where the anchor point goes. A 200 × 100 layer with
    // anchor (0.5, 0.5) at (300, 200) then covers x 200 to 400 and y 150 to 250 in the parent.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(anchor);
    return place(layer, parent, zOrder, position, tag, name);
}

LayerColor* createLayerColor(const Color4B& colour, float width, float height, Node* parent, int zOrder,
                             const Vec2& position, const Vec2& anchor, int tag, const std::string& name) {
    LayerColor* layer = LayerColor::create(colour, width, height);
    if (!layer) return nullptr;
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(anchor);
    return place(layer, parent, zOrder, position, tag, name);
}

namespace {

// The single null check for all button builders: they may pass the result of Button::create()
// straight in. Tag and name are not set here, so callers that look a button up by either must set
// them.
Button* placeButton(Button* button, Node* parent, const Vec2& position, const Vec2& anchor, int zOrder) {
    if (!button) {
        logAt(LogLevel::Error, "Layout: the button could not be made");
        return nullptr;
    }
    button->setAnchorPoint(anchor);
    return attach(button, parent, zOrder, position);
}

}  // namespace

Button* createButton(Node* parent, const std::string& image, const Vec2& position, const Vec2& anchor, int zOrder) {
    return placeButton(Button::create(image, "", "", TextureResType::LOCAL), parent, position, anchor, zOrder);
}

Button* createButton(Node* parent, const std::string& normalImage, const std::string& pressedImage,
                     const Vec2& position, const Vec2& anchor, int zOrder) {
    return createButton(parent, normalImage, pressedImage, normalImage, position, anchor, zOrder);
}

Button* createButton(Node* parent, const std::string& normalImage, const std::string& pressedImage,
                     const std::string& disabledImage, const Vec2& position, const Vec2& anchor, int zOrder) {
    return placeButton(Button::create(normalImage, pressedImage, disabledImage, TextureResType::LOCAL), parent,
                       position, anchor, zOrder);
}

Button* createButton(Node* parent, const std::string& title, const Color3B& titleColour, float fontSize,
                     const Vec2& position, const Vec2& anchor, int zOrder) {
    Button* button = Button::create();
    if (button) {
        button->setTitleFontSize(fontSize);
        button->setTitleColor(titleColour);
        button->setTitleText(title);
    }
    return placeButton(button, parent, position, anchor, zOrder);
}

Button* createEmptyButton(Node* parent, float width, float height, const Vec2& position, const Vec2& anchor,
                          int zOrder) {
    // The size comes from scaling, not from the content size. If the space measures 5 × 20 points
    // and 100 × 40 are asked for, the scales become 20 and 2, and children are stretched by the
    // same factors.
    Button* button = Button::create();
    if (button) {
        button->setTitleText(" ");
        Size own = button->getContentSize();
        // Written as a negated comparison so that NaN is caught along with zero and negative
        // sizes. Past this block both sides are above zero, which the divisions below rely on.
        if (!(own.width > 0) || !(own.height > 0)) {
            // No font to measure the space with: a unit square scales just as well.
            own = Size{1, 1};
            button->setContentSize(own);
        }
        button->setScaleX(width > 0 ? width / own.width : 0.0f);  // also zero for NaN
        button->setScaleY(height > 0 ? height / own.height : 0.0f);
    }
    // A null button skips the block above and arrives here, where placeButton() logs it and
    // returns null.
    return placeButton(button, parent, position, anchor, zOrder);
}
