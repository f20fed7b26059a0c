#pragma once
// Node: an element of the scene graph with a transform, children, colour and opacity, a lifecycle,
// actions and scheduled callbacks.
//
// Geometry (points; parent space unless said otherwise). The node-to-parent transform maps a local
// point p to  position' + R·K·S·(p − anchorInPoints), where anchorInPoints = anchor × content size,
// S scales (scaleX, scaleY), K skews (skewX tilts the local y axis towards +x by that many degrees,
// skewY tilts the x axis towards +y), R turns clockwise: rotationSkewY turns the local x axis,
// rotationSkewX the local y axis (setRotation sets both). position' is the position, plus
// anchorInPoints when the anchor is ignored for positioning (then the node's bottom-left corner sits
// at the position, while scale and rotation still pivot on the anchor). World space is the space of
// the running scene: screen points, origin at the bottom left.
//
// Ownership: a node owns (retains) its children; `create` returns an autoreleased node.
// Children are ordered by local z-order, then by arrival (the moment they were added or last given a
// z-order), and drawn in that order: later ones in front.
//
// Lifecycle: a node is "running" between onEnter and onExit, which follow its parent (a child added to
// a running parent enters at once). onEnter/onEnterTransitionDidFinish run on the node before its
// children; onExitTransitionDidStart/onExit on the children first, then on the node (so a child always
// sees its parent running). Actions, scheduled callbacks and touch listeners of a node run only while
// it is running and not paused. cleanup() stops its actions, unschedules its callbacks and removes its
// listeners, for the node and all its descendants; removeChild(..., true) and removeFromParent() call
// it. A node stays alive while one of its own actions, callbacks or listeners runs, so it may remove
// itself there.
//
// Drawing: visit() skips invisible nodes, computes node-to-world (cached; recomputed when the node, an
// ancestor or the given parent transform changed), visits children with z < 0, calls draw(), then the
// other children. Node itself draws nothing; drawable nodes override draw().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Flags passed down by visit().
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 1u << 1;

    static Node* create();  // autoreleased, or null when init fails
    virtual bool init();

    ~Node() override;

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, _position.y}); }
    void setPositionY(float y) { setPosition(Vec2{_position.x, y}); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);  // fractions of the content size
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);  // both axes
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }  // scaleX; meaningful when both axes agree
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degrees);  // clockwise; sets both rotation skews
    float getRotation() const { return _rotationX; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }

    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // The content rectangle mapped into parent space (axis-aligned); nodes that draw outside their
    // content size (skeletons) answer the box of what they draw.
    virtual Rect getBoundingBox() const;

    const AffineTransform& getNodeToParentTransform() const;
    const AffineTransform& getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;  // nodePoint relative to the anchor
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();  // with cleanup
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <typename T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    const std::vector<Node*>& getChildren() const;  // sorted by z-order, then arrival
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    Scene* getScene() const;  // the scene at the root of this node's tree, or null

    // Local z-order. Setting it (even to the value it has) also makes the node the newest arrival, so
    // it draws in front of (and gets touches before) siblings of the same z: "bring to front".
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren() const;

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- colour and opacity ---
    // Displayed values = own values × the parent's displayed values / 255 when the parent cascades.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- actions ---
    Action* runAction(Action* action);  // returns the action; null for null
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (seconds; see Scheduler for the timing rules) ---
    void schedule(std::function<void(float)> callback, const std::string& key);  // every frame
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();  // keyed callbacks and the per-frame update
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);  // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Pauses / resumes this node's actions, scheduled callbacks and event listeners (not its
    // children's). onExit pauses and onEnter resumes, so re-entering the stage resumes a paused node.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // --- drawing seam ---
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint32_t parentFlags);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) {}
    // Visits into the director's renderer with the identity as parent-to-world: what drawing into a
    // begun render texture does (`canvas->begin(); node->visit(); canvas->end();`). Nothing
    // without a renderer.
    void visit();
    // The node-to-world transform computed by the last visit.
    const AffineTransform& getVisitedNodeToWorldTransform() const { return _visitedNodeToWorld; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    Node();
    // Called whenever the displayed colour or opacity may have changed; drawable nodes refresh their
    // vertex colours here.
    virtual void updateColor() {}
    // The node-to-world flags a node passes to its children in visit (transform recomputed or not).
    uint32_t processParentFlags(const AffineTransform& parentToWorld, uint32_t parentFlags);
    // What this node shows changed in a way the setters above do not see (its texture, blend, text):
    // the next frame draws (Director::requestRedraw).
    static void requestRedraw();

    void markTransformDirty();
    void insertChild(Node* child, int localZOrder);

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotationX = 0, _rotationY = 0;
    float _skewX = 0, _skewY = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;

    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    int _tag = kInvalidTag;
    std::string _name;

    Node* _parent = nullptr;  // not owned
    mutable std::vector<Node*> _children;  // retained
    mutable bool _reorderChildDirty = false;

    Color3B _realColor, _displayedColor;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    bool _cascadeColorEnabled = false, _cascadeOpacityEnabled = false;

    bool _running = false;
    bool _paused = false;
    bool _transitionFinished = false;

    RefPtr<Scheduler> _scheduler;
    RefPtr<ActionManager> _actionManager;
    RefPtr<EventDispatcher> _eventDispatcher;

private:
    friend class EventDispatcher;

    void pauseTargets();
    void resumeTargets();
    void disableCascadeColor();
    void disableCascadeOpacity();
    void updateCascadeColor();
    void updateCascadeOpacity();
    std::function<void(float)> keepAliveWrapper(std::function<void(float)> callback);

    mutable AffineTransform _transform;         // node to parent
    mutable AffineTransform _inverse;           // parent to node
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    bool _transformUpdated = true;              // changed since the last visit
    AffineTransform _visitedNodeToWorld;
    AffineTransform _visitedParentToWorld;

    // Front-to-back order of the last event-dispatch traversal (see EventDispatcher).
    uint64_t _eventOrder = 0;
    uint64_t _eventOrderGeneration = 0;
};

}  // namespace engine
