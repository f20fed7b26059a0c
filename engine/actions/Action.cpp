/*
 * Default behaviour of the action bases: starting records the target, stopping forgets it, and an
 * interval turns accumulated seconds into the progress it hands to update().
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/actions/ActionTiming.h"

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

// Leaves _originalTarget set, so the node it last ran on can still be asked for.
void Action::stop() { _target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    _elapsed = 0;
    return true;
}

bool ActionInterval::isDone() const { return _elapsed + kActionTimeEpsilon >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += std::max(0.0f, dt);
    _inStep = true;
    // Asking isDone() first keeps a zero duration out of the division.
    update(isDone() ? 1.0f : static_cast<float>(_elapsed / _duration));
    _inStep = false;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1.0f);
}

}  // namespace engine
