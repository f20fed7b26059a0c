#pragma once
// The usual engine nodes made in one call: each builder makes the node, adds it to `parent` when
// one is given (with the z-order, otherwise the z-order is set on the node), sets the listed
// properties and returns it (autoreleased when it has no parent). Positions in the parent's
// space, points; anchors as fractions of the content size; rotation in degrees. Main thread only.
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Layer;
class LayerColor;
class Node;
class Sprite;
}
namespace engine::ui {
class Button;
}

// A sprite from the image file, or else from the sprite frame of that name in the sprite-frame
// cache; null (and a log line) when there is neither.
engine::Sprite* createSprite(const std::string& file, engine::Node* parent, int zOrder, const engine::Vec2& position,
                             float scale, float rotation, const engine::Vec2& anchor, int tag, const std::string& name);
// Scale 1, rotation 0, anchor middle.
engine::Sprite* createSprite(const std::string& file, engine::Node* parent, int zOrder, const engine::Vec2& position,
                             int tag, const std::string& name);
// Z-order 0, scale 1, rotation 0, anchor middle.
engine::Sprite* createSprite(const std::string& file, engine::Node* parent, const engine::Vec2& position, int tag,
                             const std::string& name);
// Z-order 0, scale 1, rotation 0.
engine::Sprite* createSprite(const std::string& file, engine::Node* parent, const engine::Vec2& position,
                             const engine::Vec2& anchor, int tag, const std::string& name);

engine::Node* createNode(engine::Node* parent, int zOrder, const engine::Vec2& position, int tag,
                         const std::string& name);
// An empty layer of that content size, placed by its anchor.
engine::Layer* createLayer(float width, float height, engine::Node* parent, int zOrder, const engine::Vec2& position,
                           const engine::Vec2& anchor, int tag, const std::string& name);
// A solid-colour layer (straight RGBA) of that size, placed by its anchor.
engine::LayerColor* createLayerColor(const engine::Color4B& colour, float width, float height, engine::Node* parent,
                                     int zOrder, const engine::Vec2& position, const engine::Vec2& anchor, int tag,
                                     const std::string& name);

// Buttons (engine::ui::Button), placed like the nodes above: added to `parent` at `zOrder` when one
// is given, otherwise returned autoreleased with the z-order set on the button; position in the
// parent's space, anchor as a fraction of the button's content size. A button takes the touches
// that begin inside it and hides them from what lies behind; what it does is attached by the
// caller: addTouchEventListener(callback), where the callback gets the button as sender and
// TouchEventType BEGAN, MOVED, ENDED (released inside: act on this) or CANCELED (dragged off or
// interrupted), or addClickEventListener. Null only when the engine cannot make a button.
//
// Images are image files found through the search paths, never sprite frames of the cache. An
// image that cannot be loaded is left out with a "Button: " log line and the button is made all
// the same: without its normal image it has size zero and shows nothing.
//
// One image for every state: pressed and disabled look like normal. The button has the image's
// size.
engine::ui::Button* createButton(engine::Node* parent, const std::string& image, const engine::Vec2& position,
                                 const engine::Vec2& anchor, int zOrder);
// A pressed look of its own; disabled looks like normal.
engine::ui::Button* createButton(engine::Node* parent, const std::string& normalImage,
                                 const std::string& pressedImage, const engine::Vec2& position,
                                 const engine::Vec2& anchor, int zOrder);
engine::ui::Button* createButton(engine::Node* parent, const std::string& normalImage,
                                 const std::string& pressedImage, const std::string& disabledImage,
                                 const engine::Vec2& position, const engine::Vec2& anchor, int zOrder);
// Text only: the title (UTF-8) in the system's default font family, `titleColour`, `fontSize`
// points; the button is exactly as large as its title, so it is hit where its text is. An empty
// title, or a font size of zero or below (logged by the font code), gives a button of size zero.
engine::ui::Button* createButton(engine::Node* parent, const std::string& title, const engine::Color3B& titleColour,
                                 float fontSize, const engine::Vec2& position, const engine::Vec2& anchor,
                                 int zOrder);
// An invisible hit area of width × height points in the parent (its bounding box): a button whose
// title is one space, scaled in x and y to that size, so nothing is drawn. Children added to it
// live in its unscaled space: size them to getContentSize() to cover the area. A side of zero or
// below gives a scale of zero and an area that takes no touches.
engine::ui::Button* createEmptyButton(engine::Node* parent, float width, float height, const engine::Vec2& position,
                                      const engine::Vec2& anchor, int zOrder);
