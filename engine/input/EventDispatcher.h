#pragma once
// Delivers touch and key events to listeners.
//
// Order for every event: fixed-priority listeners below 0 (lowest first), then scene-graph listeners
// front-most node first (the reverse of drawing order over the whole tree: z-order, then arrival,
// children with z >= 0 in front of their parent, those with z < 0 behind it), then fixed priorities
// above 0. Equal places keep registration order. Scene-graph listeners are skipped while their node is
// not running or paused, and for touch-began and key events also while the node or an ancestor is
// invisible (a touch already claimed still gets its moved/ended events, so a node hidden mid-touch can
// reset itself). Disabled (setEnabled(false) on the listener) and paused listeners are skipped.
//
// Touches, one at a time: for touch-began each eligible listener's onTouchBegan is asked in order; a
// listener answering true claims the touch, and if it swallows, the listeners after it never see that
// touch. Moved, ended and cancelled go only to the claimers, in the same order. Each touch is
// claimed by at most one swallowing listener. Event::stopPropagation ends the round.
//
// During a dispatch, adding listeners is deferred to its end (a listener added in onTouchBegan does
// not see that touch) and removed listeners get no further calls. The node of the listener being
// called is kept alive for the call, so a listener may remove its node. setEnabled(false) on the
// dispatcher drops all events (touches that end meanwhile are released from their claimers).
// Main thread only. Registered listeners are retained until removed.
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"

namespace engine {

class Event;
class EventKeyboard;
class EventTouch;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // A listener is registered once; registering it again (or without its callbacks) is refused with
    // a log line. Fixed priority 0 is reserved for the scene graph and refused as well.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);

private:
    class Guard;
    struct Group {
        std::vector<RefPtr<EventListener>> fixed;       // sorted by priority, then registration
        std::vector<RefPtr<EventListener>> sceneGraph;  // sorted front to back at each began/key event
        bool fixedDirty = false;
    };

    Group& group(EventListener::Type type);
    // Registers a listener (with a node: by scene graph; without: at fixedPriority) unless it is
    // registered already or has no callbacks, which is logged.
    void insert(EventListener* listener, Node* node, int fixedPriority);
    void markRemoved(EventListener* listener);
    bool eligible(const EventListener* listener, bool checkVisibility) const;
    void sortGroup(Group& group, bool sceneGraphToo);
    void assignVisitOrder(Node* node);
    template <typename Fn>
    void forEachInOrder(Group& group, Fn&& fn);
    void dispatchTouchEvent(EventTouch& event);
    void dispatchKeyboardEvent(EventKeyboard& event);
    void releaseClaims(const std::vector<Touch*>& touches);
    void settle();

    Group _touch, _keyboard;
    std::vector<RefPtr<EventListener>> _toAdd;  // registered during a dispatch
    std::vector<Node*> _roots;                  // scratch for the visit-order traversal
    unsigned long long _serial = 0;
    uint64_t _orderGeneration = 0;
    uint64_t _orderCounter = 0;
    int _dispatching = 0;
    int _depth = 0;
    bool _needsCleanup = false;
    bool _enabled = true;
};

}  // namespace engine
