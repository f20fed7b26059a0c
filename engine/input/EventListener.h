#pragma once
// Listeners: callbacks that the EventDispatcher calls for touches and keys.
//
// A listener is registered once, either for a node (scene-graph priority: front-most node first, and
// only while the node is running, not paused and visible with all its ancestors) or with a fixed
// priority. A disabled listener (setEnabled(false)) gets nothing. The dispatcher keeps registered
// listeners alive; `create` returns an autoreleased listener.
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };

    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }  // null for fixed-priority listeners
    int getFixedPriority() const { return _fixedPriority; }
    bool isPaused() const { return _paused; }
    virtual EventListener* clone() const = 0;  // autoreleased, unregistered copy with the same callbacks
    virtual bool checkAvailable() const = 0;   // has the callbacks it needs

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;  // not owned; the node removes its listeners when it is cleaned up or dies
    int _fixedPriority = 0;
    unsigned long long _serial = 0;  // registration order, the tie-break between equal priorities
};

// One touch at a time: onTouchBegan answers whether the listener claims the touch; only claimed
// touches bring moved, ended and cancelled events. A swallowing listener's claim hides the touch
// from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool isClaimed(const Touch* touch) const;

    EventListenerTouchOneByOne* clone() const override;
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool _swallowTouches = false;
    std::vector<RefPtr<Touch>> _claimedTouches;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard* clone() const override;
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace engine
