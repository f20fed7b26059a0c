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
