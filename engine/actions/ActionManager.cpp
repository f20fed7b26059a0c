#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::Element {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;  // null slots are removed actions, cleared at compaction
    size_t live = 0;                      // non-null slots
    bool paused = false;
};

// Public mutations may re-enter (releasing an action can delete a node whose destructor removes its
// own actions). Containers are compacted only when the outermost call ends and no update runs, so a
// loop further up never sees its vectors shrink.
class ActionManager::Guard {
public:
    explicit Guard(ActionManager& m) : _m(m) { ++_m._depth; }
    ~Guard() {
        if (--_m._depth == 0 && !_m._updating && _m._needsCompaction) _m.compact();
    }

private:
    ActionManager& _m;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logAt(LogLevel::Error, "ActionManager: addAction without %s ignored", action ? "a target" : "an action");
        return;
    }
    if (action->getTarget()) {
        logAt(LogLevel::Error, "ActionManager: action already running; run a clone() instead");
        return;
    }
    Guard guard(*this);
    Element* element = find(target);
    if (!element) {
        _elements.push_back(std::make_unique<Element>());
        element = _elements.back().get();
        element->target = target;
        element->paused = paused;
        _byTarget[target] = element;
    }
    element->actions.emplace_back(action);
    ++element->live;
    Director::requestRedraw();  // the loop must tick for its first step
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
    RefPtr<Action> action = std::move(element.actions[index]);
    element.actions[index] = nullptr;
    --element.live;
    _needsCompaction = true;
    if (action.get() == _stepping) {
        _steppingRemoved = true;  // stopped by update() once its step has returned
    } else if (action->getTarget()) {
        action->stop();
    }
    // `action` may die here; nothing below touches it.
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Guard guard(*this);
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].get() == action) {
            removeAt(*element, i);
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Guard guard(*this);
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Guard guard(*this);
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i] && element->actions[i]->getTag() == tag) removeAt(*element, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Guard guard(*this);
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i]) removeAt(*element, i);
}

void ActionManager::removeAllActions() {
    Guard guard(*this);
    for (size_t e = 0; e < _elements.size(); ++e) {
        Element& element = *_elements[e];
        for (size_t i = 0; i < element.actions.size(); ++i)
            if (element.actions[i]) removeAt(element, i);
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (const Element* element = find(target))
        for (const auto& a : element->actions)
            if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    const Element* element = find(target);
    return element ? element->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : _elements) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
        if (element->live > 0) Director::requestRedraw();
    }
}

bool ActionManager::isTargetPaused(Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    if (_updating) {
        logAt(LogLevel::Error, "ActionManager: update called from inside an update; ignored");
        return;
    }
    _updating = true;
    // Indices stay valid: nothing is erased until compaction, and additions go to the end (elements
    // and actions added now are beyond the counts taken here).
    const size_t elementCount = _elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = _elements[e].get();
        const size_t actionCount = element->actions.size();
        for (size_t i = 0; i < actionCount && !element->paused; ++i) {
            RefPtr<Action> action = element->actions[i];
            if (!action) continue;
            _stepping = action.get();
            _steppingRemoved = false;
            Director::requestRedraw();  // a running action may change what is shown
            action->step(dt);
            _stepping = nullptr;
            if (_steppingRemoved) {
                if (action->getTarget()) action->stop();
            } else if (action->isDone()) {
                action->stop();
                // The slot still holds the action: removal during the step would have set _steppingRemoved.
                element->actions[i] = nullptr;
                --element->live;
                _needsCompaction = true;
            }
        }
    }
    _updating = false;
    if (_depth == 0 && _needsCompaction) compact();
}

void ActionManager::compact() {
    _needsCompaction = false;
    Guard guard(*this);  // releases at the end may re-enter; they compact again only after this one
    // Dead actions and targets are released only after the containers are consistent again: a
    // release may delete a node whose destructor calls back into the manager.
    std::vector<std::unique_ptr<Element>> deadElements;
    for (auto& element : _elements) {
        auto& actions = element->actions;
        auto split = std::stable_partition(actions.begin(), actions.end(), [](const RefPtr<Action>& a) { return a.get() != nullptr; });
        actions.erase(split, actions.end());  // only null slots are erased here
        if (element->live == 0) {
            _byTarget.erase(element->target.get());
            deadElements.push_back(std::move(element));
        }
    }
    _elements.erase(std::remove(_elements.begin(), _elements.end(), nullptr), _elements.end());
}

}  // namespace engine
