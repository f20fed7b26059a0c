#pragma once
// Simple shapes drawn at run time into off-screen render textures: rounded rectangle, capsule,
// circle, a drop shadow for a sprite, and a debug overlay. Sizes in points; colours RGB, drawn
// opaque with antialiased edges from the image "white-circle.png" (tinted). Without that image the
// shape's texture is plain opaque white. The shapes are returned as autoreleased sprites that keep
// their texture alive. Main thread, with a GL view.
#include "engine/base/Math.h"

namespace engine {
class Node;
class Sprite;
}

// A w × h (truncated to whole points) rectangle with corners of radius min(r, min(w, h) / 2):
// a stadium when r reaches half the shorter side, a plain rectangle for r = 0. Null when w < 2,
// h < 2 or r < 0.
engine::Sprite* createRoundedRectSprite(const engine::Color3B& colour, float w, float h, float r);
// A capsule with round ends, its size truncated and rounded down to even numbers (101.7 × 31
// gives 100 × 30). Null when w < 2 or h < 2.
engine::Sprite* createRoundedHorisontalLine(const engine::Color3B& colour, float w, float h);
// A disc of diameter d truncated and rounded down to an even number. Null when d < 2.
engine::Sprite* createCircle(const engine::Color3B& colour, float d);

// A black copy of the sprite's frame behind it (child, z-order -10) at its centre plus `offset`,
// with that opacity (low 8 bits). An offset of (0, 0) means the default, (0.3%, -0.3%) of the
// screen height. Null for a null sprite.
engine::Sprite* createShadowForSprite(engine::Sprite* sprite, const engine::Vec2& offset, int opacity);

constexpr int kDebugLayerTag = 848439;
// Covers the node's bounding-box size with translucent red (alpha 60) behind its children,
// replacing an earlier debug layer of the node.
void addDebugLayer(engine::Node* node);
