#pragma once
// Base classes of actions: timed changes of a node that the ActionManager steps every frame.
//
// Life of an action: Node::runAction (or ActionManager::addAction) calls startWithTarget(node); every
// frame the manager calls step(dt) until isDone(), then stop(), and drops it. `update(t)` sets the
// target's state for progress t (0 start, 1 end; easings may pass values outside [0, 1]). Stopping
// an action early (stopAction, cleanup) also calls stop(). After stop() an action has no target and
// may be run again; clone() makes an independent copy for running on a second node at the same time.
//
// Durations are seconds. An interval action reaches t = 1 exactly on the step whose accumulated time
// reaches its duration (within a microsecond), and its end state is then exact. The first step
// already counts its dt: a 1 s action stepped by 0.25 s ends on the fourth step.
// `create` functions return autoreleased objects; the manager keeps running actions alive.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;  // autoreleased copy, not started
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);        // seconds since the previous step
    virtual void update(float t);       // progress; 1 is the end

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;          // not owned: the manager keeps the target alive while it runs
    Node* _originalTarget = nullptr;  // the node it last ran on
    int _tag = kInvalidTag;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float _duration = 0;
};

// An action spread over its duration. A duration of 0 (or less) completes on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    double getElapsed() const { return _elapsed; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;

protected:
    // Time from the start within the current run, the precise form of update's t for composites:
    // t·duration when update is called by a wrapper, _elapsed when called from this action's step.
    double progressTime(float t) const { return _inStep ? _elapsed : static_cast<double>(t) * _duration; }

    double _elapsed = 0;
    bool _inStep = false;
};

// An action that happens at once, on its first step (update(1)), exactly once per start.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

protected:
    bool _done = false;
};

}  // namespace engine
