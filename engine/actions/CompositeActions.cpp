/*
 * Runs child actions on the composite's own target by turning one progress value into progress for
 * the children. Creation fixes the children and the total duration, startWithTarget() resets the
 * state of the run, update() advances children and finishes those whose time has passed, and
 * stop() ends what is still running. Sequence, Spawn and Repeat do their work in update(), so they
 * also run inside another composite or an easing; RepeatForever drives its child from step() and
 * ignores update().
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionTiming.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Nulls are counted by difference, which lets one null in last place pass silently: {a, b,
// nullptr} keeps two without a log line, while {a, nullptr, b} keeps two and warns.
std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions,
                                                  const char* who) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        if (a) kept.emplace_back(a);
    }
    // A single trailing nullptr is the old terminator style; anything else null is a caller's mistake.
    const size_t nulls = actions.size() - kept.size();
    if (nulls > 1 || (nulls == 1 && actions.back() != nullptr))
        logAt(LogLevel::Warning, "%s: null action skipped", who);
    return kept;
}

// The raw pointers are enough for the short way into create(): clones are autoreleased, and
// keepNonNull() puts them into RefPtrs.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) copies.push_back(a->clone());
    return copies;
}

}  // namespace

// --- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->_actions = keepNonNull(actions, "Sequence");
    // Summed in double so that late start times do not gather float rounding. Durations 1, 0.5 and
    // 2 give starts 0, 1 and 1.5 and a total of 3.5. The starts are not recomputed if a child's
    // duration changes later.
    double total = 0;
    for (const auto& a : s->_actions) {
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(static_cast<float>(total));
    s->autorelease();
    return s;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::clone() const { return create(clones(_actions)); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _next = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the child at _next can be running: update() has stopped the earlier ones, and the later
    // ones are not started yet. Once all have finished, _next equals the size and nothing is left
    // to stop.
    if (_currentStarted && _next < _actions.size()) _actions[_next]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const size_t n = _actions.size();
    if (!_target || n == 0) return;
    const double total = _duration;
    const double raw = progressTime(t);  // sequence time, unclamped
    // At the end the time is pinned to the total, because the elapsed time may be a microsecond
    // short of it; raw keeps any overshoot for the last child.
    const double now = t >= 1.0f ? total : raw;
    while (_next < n) {
        FiniteTimeAction* action = _actions[_next];
        const double start = _starts[_next];
        const double duration = action->getDuration();
        const bool last = _next + 1 == n;
        if (!_currentStarted) {
            if (_next > 0 && now + kActionTimeEpsilon < start) break;
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        // A last child with a duration is not finished here but stays open until stop(). With
        // durations 1 and 2, a step to 1.5 s finishes the first child, and the second gets (1.5 -
        // 1) / 2 = 0.25 in the same call.
        if (duration <= 0 || (!last && (t >= 1.0f || now + kActionTimeEpsilon >= start + duration))) {
            action->update(1.0f);
            action->stop();
            _currentStarted = false;
            ++_next;
            continue;
        }
        float local;
        // Exactly 1 is passed on unchanged so the end state is exact; a t above 1 takes the
        // formula below and stays above 1.
        if (t == 1.0f) {
            local = 1.0f;
        } else {
            local = static_cast<float>((raw - start) / duration);
            if (_next > 0) local = std::max(0.0f, local);  // finished children are not reopened
        }
        action->update(local);
        break;
    }
}

// --- Spawn -------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->_actions = keepNonNull(actions, "Spawn");
    float longest = 0;
    for (const auto& a : s->_actions) longest = std::max(longest, a->getDuration());
    s->_finished.assign(s->_actions.size(), 0);
    s->initWithDuration(longest);
    s->autorelease();
    return s;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Spawn* Spawn::clone() const { return create(clones(_actions)); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    for (auto& a : _actions) a->startWithTarget(target);
    _started = true;
}

// Children with a duration are stopped here and not in update(), which keeps setting the end state
// of the shorter ones. Instant children that have run were stopped there already, so the flag
// spares them a second stop.
void Spawn::stop() {
    if (_started) {
        for (size_t i = 0; i < _actions.size(); ++i)
            if (!_finished[i]) _actions[i]->stop();
    }
    _started = false;
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    const double total = _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        FiniteTimeAction* action = _actions[i];
        const double duration = action->getDuration();
        // An instant child runs on the first update whatever t is, and the flag keeps later
        // updates from running it again.
        if (duration <= 0) {
            if (!_finished[i]) {
                _finished[i] = 1;
                action->update(1.0f);
                action->stop();
            }
            continue;
        }
        float local;
        if (duration >= total) local = t;  // the longest child follows the progress, overshoot included
        else if (t >= 1.0f) local = 1.0f;
        else local = static_cast<float>(std::min(1.0, progressTime(t) / duration));
        action->update(local);
    }
}

// --- Repeat ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logAt(LogLevel::Error, "Repeat: null action");
        return nullptr;
    }
    auto* r = new Repeat();
    r->_inner = action;
    r->_times = times;
    // With times 0 the duration is 0: the action is done on its first step and the child is never
    // started.
    r->initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    r->autorelease();
    return r;
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _cycle = 0;
    _innerStarted = false;
    if (_times > 0) {
        _inner->startWithTarget(target);
        _innerStarted = true;
    }
}

void Repeat::stop() {
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target || _times == 0) return;
    const double duration = _inner->getDuration();
    if (duration <= 0) {  // every run at once
        while (_cycle < _times) {
            // The first run was already started by startWithTarget(); only the following ones need
            // a start here.
            if (!_innerStarted) _inner->startWithTarget(_target);
            _inner->update(1.0f);
            _inner->stop();
            _innerStarted = false;
            ++_cycle;
        }
        return;
    }
    const double raw = progressTime(t);
    unsigned cycle = _times - 1;
    if (t < 1.0f) {
        // The tolerance counts a time just short of a boundary as the next run. For a 0.5 s child
        // run 4 times, 1.2 s gives floor(2.4) = 2, and that run gets (1.2 - 1.0) / 0.5 = 0.4.
        const double runs = std::floor((raw + kActionTimeEpsilon) / duration);
        cycle = runs <= 0 ? 0 : static_cast<unsigned>(std::min<double>(runs, _times - 1));
    }
    cycle = std::max(cycle, _cycle);  // forward only
    // Runs passed over by a long step still reach their end state before the restart: going from
    // run 0 to run 2 finishes the child twice.
    while (_cycle < cycle) {
        _inner->update(1.0f);
        _inner->stop();
        ++_cycle;
        _inner->startWithTarget(_target);
    }
    float local;
    if (t == 1.0f) {
        local = 1.0f;
    } else {
        local = static_cast<float>((raw - _cycle * duration) / duration);
        // Only the first run may go below 0 and only the last above 1.
        if (_cycle > 0) local = std::max(0.0f, local);
        if (_cycle + 1 < _times) local = std::min(1.0f, local);
    }
    _inner->update(local);
}

// --- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logAt(LogLevel::Error, "RepeatForever: null action");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->_inner = action;
    r->initWithDuration(action->getDuration());
    r->autorelease();
    return r;
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    constexpr int kMaxRunsPerStep = 1000;
    for (int runs = 0; runs < kMaxRunsPerStep && _target && _inner->isDone(); ++runs) {
        // Read before the restart, which resets the child's elapsed time. A 1 s child at 0.9 s
        // stepped by 0.3 s carries 0.2 s over; the max covers a child that ended just short of its
        // duration.
        const double over = std::max(0.0, _inner->getElapsed() - _inner->getDuration());
        _inner->stop();
        _inner->startWithTarget(_target);
        // A child without length is done again after every step, so going on would use up all the
        // passes of the loop at once.
        if (_inner->getDuration() <= 0) break;
        _inner->step(static_cast<float>(over));
    }
}

}  // namespace engine
