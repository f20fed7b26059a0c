/*
 * Takes the world point into the parent's space, where the node's bounding box is measured, and
 * tests it there; a parentless node uses it unchanged.
 */
#include "drawing/views/HitTest.h"

#include "engine/scene/Node.h"

bool isShownNodeBBContainPoint(const engine::Node* node, const engine::Vec2& worldPoint) {
    if (node == nullptr) return false;
    engine::Vec2 local = worldPoint;
    if (const engine::Node* parent = node->getParent()) {
        const engine::AffineTransform t = parent->getNodeToWorldTransform();
        if (t.a * t.d - t.b * t.c == 0) return false;
        local = t.inverse().apply(worldPoint);
    }
    return node->getBoundingBox().containsPoint(local);
}
