#pragma once
// Hit tests of the overlay's views: a node's bounding box against a world point, like
// isNodeBBContainPoint, except that a node whose parent is drawn at scale 0 (a closed popup) is
// never hit. (The engine inverts a degenerate transform to the identity, which would test world
// points against the box as if they were local ones.)
#include "engine/base/Math.h"

namespace engine {
class Node;
}

bool isShownNodeBBContainPoint(const engine::Node* node, const engine::Vec2& worldPoint);
