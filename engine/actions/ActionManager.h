#pragma once
// Runs actions: every frame (as a system-priority update of the scheduler) it steps each running
// action of each target in the order they were added, stops the finished ones and drops them.
//
// Ownership: the manager keeps every running action and its target alive (RefPtr) until the action is
// removed, so an action may remove its own target from the scene. Removing actions, targets or
// everything from inside an action's step is safe: a removed action is not stepped again, and the
// action being stepped is stopped only after its step returns. Actions added during an update get
// their first step in the next update. Removal stops the action (Action::stop) if it was running.
// Main thread only.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts `action` on `target` (startWithTarget) and runs it from the next update. `paused` applies
    // when the target has no actions yet; otherwise the target keeps its paused state. An action that
    // already runs is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);

    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);       // the first with that tag
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, Node* target) const;  // the first running one with that tag
    size_t getNumberOfRunningActionsInTarget(Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    struct Element;
    class Guard;

    Element* find(Node* target) const;
    void removeAt(Element& element, size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> _elements;  // targets in the order they got their first action
    std::unordered_map<Node*, Element*> _byTarget;
    Action* _stepping = nullptr;          // the action inside step() now
    bool _steppingRemoved = false;        // it was removed during its step: stop it afterwards
    bool _updating = false;
    bool _needsCompaction = false;
    int _depth = 0;                       // nesting of public calls (see Guard)
};

}  // namespace engine
