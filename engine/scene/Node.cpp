/*
 * Keeps a tree of reference-counted nodes, each with its own transform, colour, opacity, actions
 * and scheduled callbacks. Geometry setters store a value, mark the matrices dirty and ask for a
 * redraw; matrices and child order are worked out later, when a getter or visit needs them. Colour
 * and opacity instead go down the tree at once. Adding a child to a running node enters it and
 * removing it exits it, which resumes and pauses its actions, callbacks and listeners. Visit walks
 * the tree in z-order, passing down world transforms and a flag for changed ones.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Arrival stamps for every node of the process, so that equal z-orders keep a stable order.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Treats 255 as 1.0, so multiplying by 255 changes nothing; other results round down: 128 by 128
// is 16384 / 255, which gives 64.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(unsigned(a) * unsigned(b) / 255u); }

}  // namespace

Node::Node() {
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
    _orderOfArrival = nextArrival();
}

Node::~Node() {
    for (Node* child : _children) {
        // A child that someone else still holds outlives this node, so its parent pointer is
        // cleared before the release. No exit callbacks or cleanup run for it here.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // Usually done by cleanup already; a node dropped without cleanup must not leave entries behind.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

// --- geometry ----------------------------------------------------------------------------------

void Node::requestRedraw() { Director::requestRedraw(); }

// The first two flags belong to the cached matrices and are cleared by their getters.
// _transformUpdated is cleared only by processParentFlags, so the next visit still notices a
// change after a getter has already rebuilt the matrix.
void Node::markTransformDirty() {
    _transformDirty = _inverseDirty = true;
    _transformUpdated = true;
    Director::requestRedraw();
}

void Node::setPosition(const Vec2& position) {
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    // The anchor is a fraction of the size; the matrix needs it in points. A 200 by 100 node with
    // anchor (0.5, 0.5) gets (100, 50). setContentSize keeps the same product up to date from its
    // side.
    _anchorPointInPoints = {_contentSize.width * anchor.x, _contentSize.height * anchor.y};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    _anchorPointInPoints = {size.width * _anchorPoint.x, size.height * _anchorPoint.y};
    markTransformDirty();
}

void Node::setScale(float scale) {
    if (_scaleX == scale && _scaleY == scale) return;
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    // Both angles are compared because setRotationSkewX or setRotationSkewY may have changed just
    // one of them.
    if (_rotationX == degrees && _rotationY == degrees) return;
    _rotationX = _rotationY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    if (_rotationX == degrees) return;
    _rotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    if (_rotationY == degrees) return;
    _rotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (_skewX == degrees) return;
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (_skewY == degrees) return;
    _skewY = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    Director::requestRedraw();
    if (visible) _transformUpdated = true;  // skipped visits left the cached world transform stale
}

// Rebuilds the matrix only when dirty, writing to cached members although the method is const. The
// steps act on a local point in the order scale, skew, rotation, with the anchor as the fixed
// point, then the move to the position.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    _transformDirty = false;

    // Columns: images of the local x and y axes. Angles in double so that multiples of 90° come out
    // as clean as float allows.
    const double rx = _rotationX * (kPi / 180.0), ry = _rotationY * (kPi / 180.0);
    // With both angles at 90 and scale 1 the x axis becomes (0, -1) and the y axis (1, 0), so
    // positive degrees turn clockwise where y points up.
    double xAxisX = std::cos(ry) * _scaleX, xAxisY = -std::sin(ry) * _scaleX;  // R applied to (sx, 0)
    double yAxisX = std::sin(rx) * _scaleY, yAxisY = std::cos(rx) * _scaleY;   // R applied to (0, sy)
    if (_skewX != 0 || _skewY != 0) {
        // K·S maps x to (sx, sx·tan ky) and y to (sy·tan kx, sy); then R as above.
        const double tkx = std::tan(_skewX * (kPi / 180.0)), tky = std::tan(_skewY * (kPi / 180.0));
        // In this block sx and sy are the sines of rx and ry, not the scales that the comment
        // above calls by those names.
        const double cy = std::cos(ry), sy = std::sin(ry), cx = std::cos(rx), sx = std::sin(rx);
        xAxisX = (cy + sx * tky) * _scaleX;
        xAxisY = (-sy + cx * tky) * _scaleX;
        // A skewX of 45 alone gives tkx = 1, so at scale 1 the y axis becomes (1, 1) and leans
        // towards positive x.
        yAxisX = (cy * tkx + sx) * _scaleY;
        yAxisY = (-sy * tkx + cx) * _scaleY;
    }
    Vec2 translate = _position;
    // Makes the position place the local origin of an unscaled, unrotated node, while scale and
    // rotation still pivot on the anchor. With position (10, 20), anchor (100, 50) in points and
    // scale 2, translate is (110, 70) and the offset below becomes (-90, -30), which puts the
    // anchor back at (110, 70).
    if (_ignoreAnchorPointForPosition) translate += _anchorPointInPoints;
    const Vec2 a = _anchorPointInPoints;
    _transform.a = static_cast<float>(xAxisX);
    _transform.b = static_cast<float>(xAxisY);
    _transform.c = static_cast<float>(yAxisX);
    _transform.d = static_cast<float>(yAxisY);
    // Chosen so that the anchor, once sent through the four factors above, lands exactly on
    // translate.
    _transform.tx = static_cast<float>(translate.x - (xAxisX * a.x + yAxisX * a.y));
    _transform.ty = static_cast<float>(translate.y - (xAxisY * a.x + yAxisY * a.y));
    return _transform;
}

const AffineTransform& Node::getParentToNodeTransform() const {
    // The inverse has its own flag because reading the forward matrix clears _transformDirty
    // without updating the inverse.
    if (_inverseDirty || _transformDirty) {
        _inverse = getNodeToParentTransform().inverse();
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Applies the node's own matrix first and then each ancestor's up to the root. It does not use
    // the transform saved by visit, so the answer is current even before the next frame is drawn.
    for (const Node* p = _parent; p; p = p->_parent) t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates and covers this node's content size, not its
    // children.
    return getNodeToParentTransform().apply(Rect{0, 0, _contentSize.width, _contentSize.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the local origin: local (120, 60) with the anchor at
    // (100, 50) becomes (20, 10).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpace(touch->getLocation());
}

// --- tree --------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logAt(LogLevel::Error, "Node: addChild of a null node ignored");
        return;
    }
    // Set before insertion so that the child's enter callbacks can see the tag. The tests match
    // those in insertChild: a node that has a parent already, or is this node, is refused there
    // and keeps its old tag.
    if (!child->_parent && child != this) child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        logAt(LogLevel::Error, "Node: addChild of a null node ignored");
        return;
    }
    if (!child->_parent && child != this) child->_name = name;
    insertChild(child, localZOrder);
}

// The other add methods end here. The child is fully linked, with its colours updated, before any
// of its callbacks run.
void Node::insertChild(Node* child, int localZOrder) {
    if (!child) {
        logAt(LogLevel::Error, "Node: addChild of a null node ignored");
        return;
    }
    if (child == this) {
        logAt(LogLevel::Error, "Node: a node cannot be its own child");
        return;
    }
    if (child->_parent) {
        logAt(LogLevel::Error, "Node: addChild of a node that already has a parent ignored");
        return;
    }
    // A loop in the parent links would make upward walks such as getScene endless, so every
    // ancestor is compared with the new child.
    for (const Node* p = this; p; p = p->_parent) {
        if (p == child) {
            logAt(LogLevel::Error, "Node: addChild would make a cycle; ignored");
            return;
        }
    }
    // The tree's reference to the child; removal or this node's destructor gives it back.
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    // A fresh stamp puts the child after siblings with the same z-order, even if it was created
    // before them.
    child->_orderOfArrival = nextArrival();
    child->markTransformDirty();
    _reorderChildDirty = true;

    // The child's displayed values were worked out without this parent, so they are multiplied
    // again from its real ones.
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);

    if (_running) {
        // onEnter may remove the child again, which could drop its last other reference; that is
        // also why the parent is tested once more before the second callback.
        RefPtr<Node> keep(child);
        child->onEnter();
        if (_transitionFinished && child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

// Exit callbacks and cleanup run while the child is still linked, so they can still reach the
// parent and the scene. Only then is it unlinked and released.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    // Keeps the child alive to the end of this method even if a callback removes it and the tree's
    // reference goes.
    RefPtr<Node> keep(child);
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have moved the child already.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->markTransformDirty();
    // White and 255 leave the child's own values unchanged in multiply, so the tint and fade it
    // got from this parent disappear.
    if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taken out first: callbacks of the leaving children may add or remove children again.
    std::vector<Node*> children;
    children.swap(_children);
    // The children still point to this parent during their callbacks although they are no longer
    // in its list, so a nested removeChild on one of them stops at its failed search and does not
    // release it a second time.
    for (Node* child : children) {
        if (_running && child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->markTransformDirty();
    }
    // Released after the loop, so callbacks of later children can still use siblings that have
    // already left.
    for (Node* child : children) child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns.
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match in the list's current order, which
    // may not be sorted yet when a tag is used twice.
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // Sorted first so that callers see drawing order. The reference is to the live list, so adding
    // or removing children while looping over it invalidates iterators.
    sortAllChildren();
    return _children;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // A tree whose root is not a Scene gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::sortAllChildren() const {
    if (!_reorderChildDirty) return;
    _reorderChildDirty = false;
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        // No two nodes share a stamp, so the order is fully determined and std::sort, which is not
        // stable, still keeps equal z-orders in arrival order.
        return a->_orderOfArrival < b->_orderOfArrival;
    });
}

void Node::setLocalZOrder(int z) {
    _localZOrder = z;
    // Setting the same z-order again is not a no-op: the new stamp moves the node behind its
    // equals in the list, so it is drawn after them. With A, B, C all at 0, setting A to 0 gives
    // B, C, A.
    _orderOfArrival = nextArrival();
    if (_parent) _parent->_reorderChildDirty = true;
    Director::requestRedraw();
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) {
        logAt(LogLevel::Warning, "Node: reorderChild of a node that is not a child ignored");
        return;
    }
    child->setLocalZOrder(localZOrder);
}

// --- colour and opacity ------------------------------------------------------------------------

void Node::setColor(const Color3B& color) {
    // The real colour is what was asked for; the displayed one is that times the parent's
    // displayed colour if the parent cascades. A real red of 200 under a displayed red of 128
    // shows as 100.
    _realColor = color;
    const Color3B parentColor =
        _parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = {multiply(_realColor.r, parentColor.r), multiply(_realColor.g, parentColor.g),
                       multiply(_realColor.b, parentColor.b)};
    Director::requestRedraw();
    // Called after the new displayed value is stored and before the children receive theirs.
    updateColor();
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    const uint8_t parentOpacity = _parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiply(_realOpacity, parentOpacity);
    Director::requestRedraw();
    // The same hook as for colour, so it runs after a change to either.
    updateColor();
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    // Switching on sends this node's displayed colour down to the children at once; switching off
    // returns them to their own colours.
    if (enabled) updateCascadeColor();
    else disableCascadeColor();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled) updateCascadeOpacity();
    else disableCascadeOpacity();
}

void Node::updateCascadeColor() {
    const Color3B parentColor =
        _parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateCascadeOpacity() {
    const uint8_t parentOpacity = _parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeColor() {
    // Only the link to this node is cut. Children that cascade themselves still pass their colour
    // further down.
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

void Node::disableCascadeOpacity() {
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

// --- lifecycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    RefPtr<Node> keep(this);
    _transitionFinished = false;
    // Set before the children enter, so that a child added by one of their callbacks is entered by
    // insertChild straight away.
    _running = true;
    resume();
    // A copy: enter callbacks of the children may change the list. Children added meanwhile entered
    // already (they were added to a running node).
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    // Tested again for each child, since a sibling's callback may have removed it or entered it
    // already.
    for (const auto& child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    RefPtr<Node> keep(this);
    // From now on insertChild gives new children this callback too, right after their onEnter.
    _transitionFinished = true;
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const auto& child : children)
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    RefPtr<Node> keep(this);
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const auto& child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    RefPtr<Node> keep(this);
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const auto& child : children)
        if (child->_parent == this && child->_running) child->onExit();
    // Children leave first, the reverse of onEnter, so this node still counts as running and
    // unpaused during their exit callbacks.
    pause();
    _running = false;
}

void Node::cleanup() {
    RefPtr<Node> keep(this);
    // Takes down actions, callbacks and listeners for the whole subtree but leaves parent and
    // child links as they are.
    stopAllActions();
    unscheduleAllCallbacks();
    _eventDispatcher->removeEventListenersForTarget(this);
    const std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const auto& child : children) child->cleanup();
}

// --- actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logAt(LogLevel::Error, "Node: runAction of a null action ignored");
        return nullptr;
    }
    // On a node that is not running or is paused the action is added paused; the resume in onEnter
    // lets it start.
    _actionManager->addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAction(Action* action) {
    // An action that was started on another node is left alone.
    if (action && action->getOriginalTarget() == this) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, const_cast<Node*>(this)); }

size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- scheduling --------------------------------------------------------------------------------

std::function<void(float)> Node::keepAliveWrapper(std::function<void(float)> callback) {
    // The closure holds a plain pointer, because a RefPtr stored in it would keep the node alive
    // for as long as it is scheduled. The destructor unschedules everything, so no entry outlives
    // the node; the reference is taken only for the length of a call.
    return [this, callback = std::move(callback)](float dt) {
        RefPtr<Node> keep(this);  // the callback may remove this node from its parent
        callback(dt);
    };
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // Checked before wrapping: the wrapper itself is never empty, so an empty callback would
    // otherwise throw only when called.
    if (!callback) {
        logAt(LogLevel::Error, "Node: schedule of '%s' without a callback ignored", key.c_str());
        return;
    }
    _scheduler->schedule(keepAliveWrapper(std::move(callback)), this, interval, repeat, delay,
                         !_running || _paused, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // The wait goes in as the delay, with no repeats, so the interval can stay 0.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, const_cast<Node*>(this)); }

void Node::scheduleUpdateWithPriority(int priority) {
    _scheduler->scheduleUpdate(this, priority, !_running || _paused, [this](float dt) {
        RefPtr<Node> keep(this);
        update(dt);
    });
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::pause() {
    // Remembered as well as passed on, so that actions and callbacks added later also start
    // paused. Children are not affected.
    _paused = true;
    pauseTargets();
}

void Node::resume() {
    // onEnter calls this, so entering also ends a pause made before it.
    _paused = false;
    resumeTargets();
}

void Node::pauseTargets() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resumeTargets() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// --- drawing seam ------------------------------------------------------------------------------

uint32_t Node::processParentFlags(const AffineTransform& parentToWorld, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    // Rebuilds the world transform if this node changed, an ancestor changed, or the parent's
    // matrix differs from the one used last time. The last test also catches a visit under another
    // matrix that arrives without the flag.
    if (_transformUpdated || _transformDirty || (parentFlags & FLAGS_TRANSFORM_DIRTY) ||
        !(parentToWorld == _visitedParentToWorld)) {
        _visitedNodeToWorld = getNodeToParentTransform().then(parentToWorld);
        _visitedParentToWorld = parentToWorld;
        _transformUpdated = false;
        // Passed to the children by visit, so the whole visited subtree below a moved node is
        // rebuilt as well.
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    return flags;
}

void Node::visit() {
    // Starts a walk with this node as root; without a renderer nothing is drawn.
    if (Renderer* renderer = Director::getInstance()->getRenderer())
        visit(*renderer, AffineTransform::identity(), 0);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint32_t parentFlags) {
    // Hides the children too, and leaves the saved world transform untouched.
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentToWorld, parentFlags);
    // Must come before the loops, since the first one stops at the first child whose z-order is
    // not negative.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, _visitedNodeToWorld, flags);
    // Children below zero lie behind this node's own drawing, the rest in front. With z-orders -1,
    // 0 and 2 the order is -1, this node, 0, 2; i carries over so that no child is visited twice.
    draw(renderer, _visitedNodeToWorld, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _visitedNodeToWorld, flags);
}

}  // namespace engine
