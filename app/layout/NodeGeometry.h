#pragma once
// Positions, boxes and rotations of nodes across node spaces, a straight line type, and moving a
// node to another parent without a visible jump. Angles in degrees, clockwise positive (node
// rotation). A node without a parent is taken to be in world space. Main thread only.
#include "engine/base/Math.h"

namespace engine {
class Node;
}

// The line A·x + B·y + C = 0.
struct Line {
    float A = 0, B = 0, C = 0;
};

bool areParallel(Line l1, Line l2);          // l1.A / l2.A == l1.B / l2.B
engine::Vec2 intersect(Line l1, Line l2);    // the crossing point; not finite for parallel lines

engine::Vec2 getNodeWorldPosition(engine::Node* node);
// The node's bounding box (parent space) contains `worldPoint`.
bool isNodeBBContainPoint(engine::Node* node, const engine::Vec2& worldPoint);
// a's bounding box contains b's world position.
bool isNodeContainAnotherNode(engine::Node* a, engine::Node* b);
// From a's position to b's world position, measured in a's parent space.
float distanceBetweenNodes(engine::Node* a, engine::Node* b);
// The node's bounding box with its origin carried into `target`'s space; the size is unchanged.
engine::Rect getBoundingBoxInNode(engine::Node* node, engine::Node* target);
// (bounding-box width × px, height × py); the box origin is not added.
engine::Vec2 getNodeBBPercentPosition(engine::Node* node, float px, float py);
engine::Vec2 getNodeBBPercentPosition(engine::Node* node, float p);

float getRotationWorld(engine::Node* node);               // angle of the local x axis in world space
void setRotationWorld(engine::Node* node, float degrees);  // turns the node so that it gives `degrees`

// Pass as zOrder to keep the node's own z-order.
constexpr int kKeepZOrder = -100000;
// Moves `node` under `newParent` keeping its world position and rotation (its actions and
// callbacks keep running); then sets the z-order unless it is kKeepZOrder.
void changeParrent(engine::Node* node, engine::Node* newParent, int zOrder);

// Sets the cascade flags of the node and of all its descendants.
void setOpacityAndColorCascadeEnabled(engine::Node* node, bool opacity, bool colour);
