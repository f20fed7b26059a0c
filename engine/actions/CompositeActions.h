#pragma once
// Actions made of other actions: Sequence, Spawn, Repeat, RepeatForever.
//
// Sequence: children one after another; its duration is the sum. A step that goes past the end of a
// child finishes that child (update(1), stop) and carries the remaining time into the next one, so
// the timing of a sequence is the same for any dt. Instant children run exactly once per run of the
// sequence, when the sequence time reaches them. A sequence only moves forward: an easing that runs
// time backwards (back, elastic) moves inside the current child and does not reopen finished ones;
// the last child also receives progress beyond 1 (overshoot) and is stopped with the sequence.
// Spawn: children together; its duration is the longest; shorter children hold their end state.
// Repeat: the child `times` times in a row (restarted for every run, so "By" actions add up).
// RepeatForever: the child again and again; never done, and carries overshooting time into the next
// run like a sequence (at most 1000 runs per step; a child of duration 0 runs once per step).
// Children are kept alive by the composite. Null children are skipped with a log line.
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c) — a trailing nullptr, as older code writes, is accepted and ignored.
    template <typename... Actions>
        requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> && ...))
    static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return _actions; }

protected:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts;  // start time of each child within the sequence
    size_t _next = 0;             // first child not finished
    bool _currentStarted = false; // _actions[_next] has been started
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
        requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> && ...))
    static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<char> _finished;  // instant children that have run (and were stopped)
    bool _started = false;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _cycle = 0;        // the run in progress
    bool _innerStarted = false;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
