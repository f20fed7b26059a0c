/*
 * Measures and moves nodes across coordinate spaces by going through world space. A node's
 * position and bounding box are given in its parent's space, so the conversions ask the parent,
 * not the node itself; the rotation functions use the node's own space instead. changeParrent()
 * builds on both: it reads the world position and rotation, moves the node, then sets them again
 * under the new parent.
 */
#include "app/layout/NodeGeometry.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

Vec2 parentToWorld(const Node* node, const Vec2& p) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(p) : p;
}

Vec2 worldToParent(const Node* node, const Vec2& p) {
    return node->getParent() ? node->getParent()->convertToNodeSpace(p) : p;
}

}  // namespace

bool areParallel(Line l1, Line l2) { return l1.A / l2.A == l1.B / l2.B; }

// Cramer's rule on the two line equations. For x - 2 = 0 (1, 0, -2) and y - 3 = 0 (0, 1, -3), d is
// 1 and the result is (2, 3).
Vec2 intersect(Line l1, Line l2) {
    const float d = l1.A * l2.B - l1.B * l2.A;
    return {(l1.B * l2.C - l1.C * l2.B) / d, (l1.C * l2.A - l1.A * l2.C) / d};
}

Vec2 getNodeWorldPosition(Node* node) { return parentToWorld(node, node->getPosition()); }

bool isNodeBBContainPoint(Node* node, const Vec2& worldPoint) {
    return node->getBoundingBox().containsPoint(worldToParent(node, worldPoint));
}

bool isNodeContainAnotherNode(Node* a, Node* b) {
    return a->getBoundingBox().containsPoint(worldToParent(a, getNodeWorldPosition(b)));
}

float distanceBetweenNodes(Node* a, Node* b) {
    return a->getPosition().distance(worldToParent(a, getNodeWorldPosition(b)));
}

Rect getBoundingBoxInNode(Node* node, Node* target) {
    Rect box = node->getBoundingBox();
    box.origin = target->convertToNodeSpace(parentToWorld(node, box.origin));
    return box;
}

Vec2 getNodeBBPercentPosition(Node* node, float px, float py) {
    const Rect box = node->getBoundingBox();
    return {box.size.width * px, box.size.height * py};
}

Vec2 getNodeBBPercentPosition(Node* node, float p) { return getNodeBBPercentPosition(node, p, p); }

// Subtracting the two converted points cancels the translation and leaves the direction of the x
// axis. atan2 counts anticlockwise, hence the minus sign: an axis pointing to (0, -1) gives +90.
float getRotationWorld(Node* node) {
    const Vec2 axis = node->convertToWorldSpace(Vec2{1, 0}) - node->convertToWorldSpace(Vec2{0, 0});
    return std::atan2(axis.y, axis.x) * -kDegreesPerRadian;
}

// Takes a world point one unit from the node's origin in the wanted direction and reads its angle
// in local space, which is the turn still missing. Under an unrotated parent, a node at 30 asked
// for 90 finds 60 and ends at 90.
void setRotationWorld(Node* node, float degrees) {
    const float radians = -degrees * kRadiansPerDegree;
    const Vec2 world = node->convertToWorldSpace(Vec2{0, 0}) + Vec2{std::cos(radians), std::sin(radians)};
    const Vec2 local = node->convertToNodeSpace(world);
    node->setRotation(node->getRotation() + std::atan2(local.y, local.x) * -kDegreesPerRadian);
}

void changeParrent(Node* node, Node* newParent, int zOrder) {
    if (!node || !newParent) {
        engine::logAt(engine::LogLevel::Warning, "Layout: changeParrent needs a node and a new parent");
        return;
    }
    // Leaving the old parent may drop the last reference; this one keeps the node alive until the
    // new parent has it.
    const engine::RefPtr<Node> keep(node);
    const Vec2 world = getNodeWorldPosition(node);
    const float worldRotation = getRotationWorld(node);
    const int ownZOrder = node->getLocalZOrder();
    // Without cleanup: the node's actions and scheduled callbacks go on in the new place.
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    newParent->addChild(node, ownZOrder);
    node->setPosition(newParent->convertToNodeSpace(world));
    // Must follow addChild(), because the missing turn depends on the new parent's rotation.
    setRotationWorld(node, worldRotation);
    if (zOrder != kKeepZOrder) node->setLocalZOrder(zOrder);
}

void setOpacityAndColorCascadeEnabled(Node* node, bool opacity, bool colour) {
    if (!node) return;
    node->setCascadeOpacityEnabled(opacity);
    node->setCascadeColorEnabled(colour);
    for (Node* child : node->getChildren()) setOpacityAndColorCascadeEnabled(child, opacity, colour);
}
