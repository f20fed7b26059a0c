/*
 * Keeps listeners in a touch group and a keyboard group, puts them in order and walks that order
 * for each event. Callbacks may add or remove listeners at will: additions then wait in _toAdd,
 * removals only flag the listener, and settle brings the lists up to date once nothing iterates
 * them. _dispatching counts the rounds in progress and _depth the live Guards, which decides when
 * settle may run. A touch-began round records its claimers in their _claimedTouches, and later
 * rounds go by the Touch pointer found there, so a touch must stay the same object until it ends.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

// Every public entry point holds a Guard; when the outermost one ends (and no dispatch runs), deferred
// additions are applied and removed listeners are released. Releasing may delete nodes whose
// destructors call back in; that happens after the containers are consistent again.
class EventDispatcher::Guard {
public:
    // Guards nest: a callback that removes a listener during a dispatch raises _depth from 1 to 2
    // and back to 1, so settling waits for the dispatch's own Guard.
    explicit Guard(EventDispatcher& d) : _d(d) { ++_d._depth; }
    ~Guard() {
        if (--_d._depth == 0) _d.settle();
    }

private:
    EventDispatcher& _d;
};

EventDispatcher::EventDispatcher() = default;

// With no dispatch running, the Guard inside settles before the call returns, so the listeners are
// released while the dispatcher's members still exist.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Whatever is not KEYBOARD goes to _touch, and the touch code casts that group's listeners to
// EventListenerTouchOneByOne without a check. Another listener type would need a group of its own.
EventDispatcher::Group& EventDispatcher::group(EventListener::Type type) {
    return type == EventListener::Type::KEYBOARD ? _keyboard : _touch;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logAt(LogLevel::Error, "EventDispatcher: listener %s ignored", listener ? "without a node" : "is null");
        return;
    }
    // insert tells the two kinds apart by the node, not by this 0.
    insert(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        logAt(LogLevel::Error, "EventDispatcher: listener is null");
        return;
    }
    if (fixedPriority == 0) {
        logAt(LogLevel::Error, "EventDispatcher: fixed priority 0 is reserved for the scene graph; ignored");
        return;
    }
    insert(listener, nullptr, fixedPriority);
}

// Both refusals come before any field is written, so a listener that is already registered keeps
// its node, priority and place.
void EventDispatcher::insert(EventListener* listener, Node* node, int fixedPriority) {
    if (listener->_registered) {
        logAt(LogLevel::Error, "EventDispatcher: listener already registered; register a clone() instead");
        return;
    }
    // Checked at registration only; callbacks can be cleared afterwards, which is why the dispatch
    // code tests them again.
    if (!listener->checkAvailable()) {
        logAt(LogLevel::Error, "EventDispatcher: listener without callbacks ignored");
        return;
    }
    Guard guard(*this);
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    listener->_registered = true;
    // A pause from an earlier registration is not carried over, whereas _enabled stays as the
    // owner set it.
    listener->_paused = false;
    listener->_serial = ++_serial;
    // A waiting listener already counts as registered, so it can be removed or paused before it
    // reaches a group. That is why the functions below visit _toAdd too.
    if (_dispatching > 0) {
        _toAdd.emplace_back(listener);
        return;
    }
    Group& g = group(listener->_type);
    if (listener->_node) {
        g.sceneGraph.emplace_back(listener);
    } else {
        g.fixed.emplace_back(listener);
        g.fixedDirty = true;
    }
}

// Leaves the RefPtr in its list, so indexes of a running round stay valid until settle takes it
// out. The node pointer is dropped at once, because it is not owned and the node may die before
// that. A second call for the same listener does nothing.
void EventDispatcher::markRemoved(EventListener* listener) {
    if (!listener->_registered) return;
    listener->_registered = false;
    listener->_node = nullptr;
    if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    _needsCleanup = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // Outside a dispatch the listener is let go when this Guard ends, so it may no longer exist
    // once the call returns.
    Guard guard(*this);
    markRemoved(listener);
}

namespace {
bool isSelfOrAncestor(const Node* ancestor, const Node* node) {
    for (const Node* p = node; p; p = p->getParent())
        if (p == ancestor) return true;
    return false;
}

// Visitors only set flags and never change the list itself.
template <typename Fn>
void forEachListener(std::vector<RefPtr<EventListener>>& list, Fn&& fn) {
    for (size_t i = 0; i < list.size(); ++i) fn(list[i].get());
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    Guard guard(*this);
    // Recursion climbs from each listener's node through the parent links, so a child detached
    // from `node` beforehand is not matched.
    auto visit = [&](EventListener* l) {
        if (!l->_registered || !l->_node) return;
        if (l->_node == node || (recursive && isSelfOrAncestor(node, l->_node))) markRemoved(l);
    };
    for (Group* g : {&_touch, &_keyboard}) {
        forEachListener(g->sceneGraph, visit);
    }
    forEachListener(_toAdd, visit);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    Guard guard(*this);
    Group& g = group(type);
    forEachListener(g.fixed, [&](EventListener* l) { markRemoved(l); });
    forEachListener(g.sceneGraph, [&](EventListener* l) { markRemoved(l); });
    // _toAdd mixes both types, so only here is the type compared.
    forEachListener(_toAdd, [&](EventListener* l) {
        if (l->_type == type) markRemoved(l);
    });
}

void EventDispatcher::removeAllEventListeners() {
    Guard guard(*this);
    for (Group* g : {&_touch, &_keyboard}) {
        forEachListener(g->fixed, [&](EventListener* l) { markRemoved(l); });
        forEachListener(g->sceneGraph, [&](EventListener* l) { markRemoved(l); });
    }
    forEachListener(_toAdd, [&](EventListener* l) { markRemoved(l); });
}

// Needs no Guard, since nothing is released. It takes effect within a running round, because
// eligible reads the flag just before each call. Pauses are not counted: one resume undoes two
// pauses.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto visit = [&](EventListener* l) {
        if (l->_node && (l->_node == node || (recursive && isSelfOrAncestor(node, l->_node)))) l->_paused = true;
    };
    for (Group* g : {&_touch, &_keyboard}) forEachListener(g->sceneGraph, visit);
    forEachListener(_toAdd, visit);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto visit = [&](EventListener* l) {
        if (l->_node && (l->_node == node || (recursive && isSelfOrAncestor(node, l->_node)))) l->_paused = false;
    };
    for (Group* g : {&_touch, &_keyboard}) forEachListener(g->sceneGraph, visit);
    forEachListener(_toAdd, visit);
}

bool EventDispatcher::eligible(const EventListener* listener, bool checkVisibility) const {
    if (!listener->_registered || !listener->_enabled || listener->_paused) return false;
    const Node* node = listener->_node;
    if (!node) return true;  // fixed priority
    // Running and paused are asked of the node alone; only visibility is looked up through the
    // ancestors.
    if (!node->isRunning() || node->isPaused()) return false;
    if (checkVisibility)
        for (const Node* p = node; p; p = p->getParent())
            if (!p->isVisible()) return false;
    return true;
}

// Relies on the children being sorted by z, as the first loop stops at the first z >= 0. A parent
// with children A (z -1) and B (z 0) gives A 1, the parent 2 and B 3; sortGroup reverses this to
// B, parent, A.
void EventDispatcher::assignVisitOrder(Node* node) {
    // The drawing order of Node::visit: children with z < 0, the node, then the rest.
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) assignVisitOrder(children[i]);
    node->_eventOrder = ++_orderCounter;
    // The stamp makes numbers from earlier sorts invalid without visiting the nodes to reset them.
    node->_eventOrderGeneration = _orderGeneration;
    for (; i < children.size(); ++i) assignVisitOrder(children[i]);
}

void EventDispatcher::sortGroup(Group& g, bool sceneGraphToo) {
    if (_dispatching > 1) return;  // a nested dispatch keeps the order the outer one iterates
    if (g.fixedDirty) {
        std::stable_sort(g.fixed.begin(), g.fixed.end(), [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
            return a->_fixedPriority < b->_fixedPriority;
        });
        g.fixedDirty = false;
    }
    // Moved, ended and cancelled pass false here: they reuse the order of an earlier sort and
    // spare the walk over the whole tree.
    if (!sceneGraphToo || g.sceneGraph.empty()) return;

    ++_orderGeneration;
    _orderCounter = 0;
    _roots.clear();
    for (const auto& l : g.sceneGraph) {
        Node* node = l->_node;
        if (!l->_registered || !node || !node->isRunning()) continue;
        while (node->getParent()) node = node->getParent();
        // Each tree is numbered once however many listeners it has. Numbers run on from root to
        // root, so a tree found later counts as in front of one found earlier.
        if (std::find(_roots.begin(), _roots.end(), node) == _roots.end()) _roots.push_back(node);
    }
    for (Node* root : _roots) assignVisitOrder(root);
    const uint64_t generation = _orderGeneration;
    auto order = [generation](const EventListener* l) -> uint64_t {
        const Node* n = l->_node;
        // Real numbers start at 1, so 0 puts removed listeners, and those whose node was not
        // reached, at the end.
        return n && n->_eventOrderGeneration == generation ? n->_eventOrder : 0;
    };
    std::sort(g.sceneGraph.begin(), g.sceneGraph.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        const uint64_t oa = order(a.get()), ob = order(b.get());
        if (oa != ob) return oa > ob;  // front-most (visited last) first
        // Serials differ between registrations, so the order is complete and an unstable sort is
        // enough: of two listeners on one node, serial 4 comes before serial 9.
        return a->_serial < b->_serial;
    });
}

// `fn` returns true to end the whole round, not just its section. `i` carries over between the two
// fixed loops: with priorities -5, -1 and 3, the first loop stops at index 2, the scene graph
// follows, and the last loop starts with 3. _registered is read right before each call, so a
// listener removed by an earlier callback is passed over.
template <typename Fn>
void EventDispatcher::forEachInOrder(Group& g, Fn&& fn) {
    // Sizes are fixed for the round: additions wait in _toAdd and removals only unregister.
    const size_t fixedCount = g.fixed.size(), graphCount = g.sceneGraph.size();
    size_t i = 0;
    for (; i < fixedCount && g.fixed[i]->_fixedPriority < 0; ++i)
        if (g.fixed[i]->_registered && fn(g.fixed[i].get())) return;
    for (size_t j = 0; j < graphCount; ++j)
        if (g.sceneGraph[j]->_registered && fn(g.sceneGraph[j].get())) return;
    for (; i < fixedCount; ++i)
        if (g.fixed[i]->_registered && fn(g.fixed[i].get())) return;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    Director::requestRedraw();   // what a listener does to the screen is drawn in this frame
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch&>(*event));
    } else {
        dispatchKeyboardEvent(static_cast<EventKeyboard&>(*event));
    }
}

void EventDispatcher::releaseClaims(const std::vector<Touch*>& touches) {
    for (const auto& l : _touch.fixed) {
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(l.get())->_claimedTouches;
        std::erase_if(claimed, [&](const RefPtr<Touch>& c) {
            return std::find(touches.begin(), touches.end(), c.get()) != touches.end();
        });
    }
    for (const auto& l : _touch.sceneGraph) {
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(l.get())->_claimedTouches;
        std::erase_if(claimed, [&](const RefPtr<Touch>& c) {
            return std::find(touches.begin(), touches.end(), c.get()) != touches.end();
        });
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    using Code = EventTouch::EventCode;
    const Code code = event.getEventCode();
    const bool ending = code == Code::ENDED || code == Code::CANCELLED;
    Guard guard(*this);
    if (!_enabled) {
        // Even while disabled, claims on ending touches must go: isClaimed compares pointers, so a
        // stale entry would match if the same Touch object were used again.
        if (ending) releaseClaims(event.getTouches());
        return;
    }
    ++_dispatching;
    sortGroup(_touch, code == Code::BEGAN);
    for (Touch* touch : event.getTouches()) {
        if (event.isStopped()) break;
        RefPtr<Touch> keepTouch(touch);
        if (code == Code::BEGAN) {
            forEachInOrder(_touch, [&](EventListener* l) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
                if (!eligible(listener, true) || !listener->onTouchBegan) return false;
                // The callback may remove this listener or its node, and both are still needed
                // after it returns.
                RefPtr<EventListener> keepListener(listener);
                RefPtr<Node> keepNode(listener->_node);
                event.setCurrentTarget(listener->_node);
                auto began = listener->onTouchBegan;  // the callback may replace itself
                const bool claimed = began(touch, &event);
                // A listener that removes itself during the call gets no claim even if it answers
                // true, and it does not swallow either, so the next ones are still asked.
                if (claimed && listener->_registered) {
                    listener->_claimedTouches.emplace_back(touch);
                    if (listener->_swallowTouches) return true;
                }
                return event.isStopped();
            });
        } else {
            forEachInOrder(_touch, [&](EventListener* l) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
                if (!listener->isClaimed(touch)) return false;
                // Read before the callback, which may change the setting.
                const bool swallows = listener->_swallowTouches;
                // Done before the callback and before the eligibility test: isClaimed already
                // answers false inside onTouchEnded, and a paused listener loses its claim as
                // well.
                if (ending)
                    std::erase_if(listener->_claimedTouches, [&](const RefPtr<Touch>& c) { return c.get() == touch; });
                if (eligible(listener, false)) {
                    const auto& callback = code == Code::MOVED   ? listener->onTouchMoved
                                           : code == Code::ENDED ? listener->onTouchEnded
                                                                 : listener->onTouchCancelled;
                    if (callback) {
                        RefPtr<EventListener> keepListener(listener);
                        RefPtr<Node> keepNode(listener->_node);
                        event.setCurrentTarget(listener->_node);
                        auto call = callback;
                        call(touch, &event);
                    }
                }
                // A swallowing claimer ends the round even when it was not eligible and got no
                // call.
                return swallows || event.isStopped();
            });
        }
    }
    // Must drop before the Guard ends, as settle returns at once while a round is counted.
    --_dispatching;
    if (ending) releaseClaims(event.getTouches());  // claimers that were skipped or removed
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    Guard guard(*this);
    if (!_enabled) return;
    ++_dispatching;
    // Keys have no claims, so press and release are each sorted and delivered afresh and may reach
    // different listeners.
    sortGroup(_keyboard, true);
    forEachInOrder(_keyboard, [&](EventListener* l) {
        auto* listener = static_cast<EventListenerKeyboard*>(l);
        if (!eligible(listener, true)) return false;
        auto callback = event.isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (!callback) return false;
        RefPtr<EventListener> keepListener(listener);
        RefPtr<Node> keepNode(listener->_node);
        event.setCurrentTarget(listener->_node);
        callback(event.getKeyCode(), &event);
        return event.isStopped();
    });
    --_dispatching;
}

void EventDispatcher::settle() {
    if (_dispatching > 0) return;
    ++_depth;  // re-entrant calls from the releases below settle again when this one ends
    // Collects the references to let go, so that no destructor runs while the lists are being
    // rebuilt.
    std::vector<RefPtr<EventListener>> dead;
    if (!_toAdd.empty()) {
        std::vector<RefPtr<EventListener>> added;
        added.swap(_toAdd);
        for (auto& l : added) {
            // Added and removed within the same dispatch: it never enters a group.
            if (!l->_registered) {
                dead.push_back(std::move(l));
                continue;
            }
            Group& g = group(l->_type);
            if (l->_node) {
                g.sceneGraph.push_back(std::move(l));
            } else {
                g.fixed.push_back(std::move(l));
                g.fixedDirty = true;
            }
        }
    }
    if (_needsCleanup) {
        _needsCleanup = false;
        for (Group* g : {&_touch, &_keyboard}) {
            for (auto* list : {&g->fixed, &g->sceneGraph}) {
                // The stable partition keeps the survivors in order, so a sorted fixed list stays
                // sorted and fixedDirty need not be set.
                auto split = std::stable_partition(list->begin(), list->end(),
                                                   [](const RefPtr<EventListener>& l) { return l->_registered; });
                for (auto it = split; it != list->end(); ++it) dead.push_back(std::move(*it));
                list->erase(split, list->end());
            }
        }
    }
    dead.clear();
    --_depth;
    // Calls made by those destructors ended their Guards at _depth 1 and did not settle, so their
    // additions and removals are picked up here, repeating until none are left.
    if (_depth == 0 && (_needsCleanup || !_toAdd.empty()) && _dispatching == 0) settle();
}

}  // namespace engine
