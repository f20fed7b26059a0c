/*
 * Runs callbacks once per frame or after set times, and carries functions from other threads to
 * the main one. An update calls the per-frame entries in priority order, then advances the timers
 * through runTimer and fireTimer. While it runs, _updating holds back changes to the lists:
 * unscheduling only flags an entry, new per-frame entries wait in _updatesToAdd, and compact drops
 * the flagged ones afterwards. The cross-thread queue is separate: it has its own mutex and is
 * drained by its own call, not by update.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Fixed steps such as 0.1 s do not add up exactly in binary; a due time is met when the accumulated
// time is within a microsecond of it, so ten steps of 0.1 s reach 1.0 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The target serves only as an identity to compare; it is not dereferenced here. arrival breaks
// ties between equal priorities, and removed stands in for erasing while the entry may still be
// running.
struct Scheduler::UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    uint64_t arrival = 0;
    bool paused = false;
    bool removed = false;
    std::shared_ptr<SchedulerCallback> callback;  // copied while it runs, so removal cannot free it
};

// accumulated and sinceLastRun advance together but serve different ends: the first keeps the
// remainder after a run so that the rhythm does not drift, the second goes back to zero at each
// run.
struct Scheduler::TimerEntry {
    void* target = nullptr;
    std::string key;
    std::shared_ptr<SchedulerCallback> callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    bool paused = false;
    bool removed = false;
    // True until the first run of an entry with a delay; runTimer then measures against delay
    // instead of interval.
    bool useDelay = false;
    double accumulated = 0;   // time towards the next due run
    double sinceLastRun = 0;  // what the callback is given
    unsigned runs = 0;
    uint64_t startFrame = 0;  // skipped in this update (scheduled during it)
    uint64_t generation = 0;  // bumped when rescheduled, to end a catch-up loop

    bool forever() const { return repeat == kRepeatForever; }
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { removeEverything(); }

// Skips flagged entries, so a key whose entry has just ended counts as free and schedule makes a
// new one beside the dead one.
Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) const {
    for (const auto& t : _timers)
        if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
}

// Looks in the waiting list too, so that scheduling a target twice within one update still leaves
// one live entry.
Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    for (const auto& u : _updates)
        if (!u->removed && u->target == target) return u.get();
    for (const auto& u : _updatesToAdd)
        if (!u->removed && u->target == target) return u.get();
    return nullptr;
}

void Scheduler::schedule(SchedulerCallback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) {
        logAt(LogLevel::Error, "Scheduler: schedule of '%s' without %s ignored", key.c_str(),
              callback ? "a target" : "a callback");
        return;
    }
    if (interval < 0 || delay < 0) {
        logAt(LogLevel::Warning, "Scheduler: negative interval or delay for '%s' counts as 0", key.c_str());
    }
    TimerEntry* timer = findTimer(key, target);
    if (!timer) {
        _timers.push_back(std::make_unique<TimerEntry>());
        timer = _timers.back().get();
        timer->target = target;
        timer->key = key;
        // Set only for a new entry; rescheduling leaves the current pause state and ignores the
        // argument.
        timer->paused = paused;
    }
    // A new entry, or an existing one started afresh with the new callback and timing.
    timer->callback = std::make_shared<SchedulerCallback>(std::move(callback));
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->useDelay = timer->delay > 0;
    timer->accumulated = 0;
    timer->sinceLastRun = 0;
    timer->runs = 0;
    // If this is update 7, the entry carries 7 and update skips it until 8. Outside an update
    // _frame is the number of the last one, so the next update already counts.
    timer->startFrame = _frame;
    ++timer->generation;
}

void Scheduler::schedule(SchedulerCallback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

// Outside an update the entry and its callback are freed here; inside one they stay until the
// update ends.
void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* timer = findTimer(key, target)) {
        timer->removed = true;
        _needsCompaction = true;
        if (!_updating) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // Needs _updates sorted, which holds because flagged entries keep their place until compact.
    // As arrival only grows, a new entry lands behind its equals: priority 0 added to -1, 0, 0, 5
    // goes in just before the 5.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), entry,
                                [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                                    if (a->priority != b->priority) return a->priority < b->priority;
                                    return a->arrival < b->arrival;
                                });
    _updates.insert(pos, std::move(entry));
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerCallback callback) {
    if (!callback || !target) {
        logAt(LogLevel::Error, "Scheduler: scheduleUpdate without %s ignored", callback ? "a target" : "a callback");
        return;
    }
    if (UpdateEntry* old = findUpdate(target)) {
        // The old entry is flagged rather than changed in place, because a new priority may need
        // another position. During an update the old callback stops at once and the new one first
        // runs in the next update.
        old->removed = true;
        _needsCompaction = true;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->arrival = _arrival++;
    entry->paused = paused;
    entry->callback = std::make_shared<SchedulerCallback>(std::move(callback));
    if (_updating) {
        _updatesToAdd.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
        if (_needsCompaction) compact();
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->removed = true;
        _needsCompaction = true;
        if (!_updating) compact();
    }
}

bool Scheduler::isUpdateScheduled(void* target) const { return findUpdate(target) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
    bool any = false;
    for (auto& t : _timers)
        if (t->target == target && !t->removed) t->removed = any = true;
    for (auto* list : {&_updates, &_updatesToAdd})
        for (auto& u : *list)
            if (u->target == target && !u->removed) u->removed = any = true;
    if (any) {
        _needsCompaction = true;
        if (!_updating) compact();
    }
}

// Only per-frame updates are spared by priority; keyed entries go whoever their target is.
void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->removed = true;
    for (auto* list : {&_updates, &_updatesToAdd})
        for (auto& u : *list)
            if (u->priority != kPrioritySystem) u->removed = true;
    _needsCompaction = true;
    if (!_updating) compact();
}

// A paused entry gathers no time, so after resumeTarget a timer goes on from where it stood.
// Pausing from a callback also holds back entries that this update has not reached yet.
void Scheduler::pauseTarget(void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->paused = true;
    for (auto* list : {&_updates, &_updatesToAdd})
        for (auto& u : *list)
            if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->paused = false;
    for (auto* list : {&_updates, &_updatesToAdd})
        for (auto& u : *list)
            if (u->target == target) u->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    // The per-frame update decides if there is one, otherwise the oldest live timer; with mixed
    // states the answer speaks for that entry alone.
    if (const UpdateEntry* u = findUpdate(target)) return u->paused;
    for (const auto& t : _timers)
        if (!t->removed && t->target == target) return t->paused;
    return false;
}

// Runs the callback once and tells runTimer whether it may go on with the same entry. With repeat
// 1 the second run makes runs 2, which exceeds 1, so the entry ends there.
bool Scheduler::fireTimer(TimerEntry& timer) {
    const float dt = static_cast<float>(timer.sinceLastRun);
    timer.sinceLastRun = 0;
    ++timer.runs;
    if (!timer.forever() && timer.runs > timer.repeat) {
        // Marked before the call, so that a callback rescheduling its own key makes a fresh entry.
        timer.removed = true;
        _needsCompaction = true;
    }
    // The callback may reschedule this very entry, which resets its fields; a changed generation
    // shows that the time left in the loop belongs to the old timing.
    const uint64_t generation = timer.generation;
    std::shared_ptr<SchedulerCallback> callback = timer.callback;
    (*callback)(dt);
    return !timer.removed && !timer.paused && timer.generation == generation;
}

// Example: delay 1, interval 0.5 and a step of 1.6 s give a first run with 0.6 s left over, then a
// second run that leaves 0.1 s for the next update.
void Scheduler::runTimer(TimerEntry& timer, double dt) {
    timer.sinceLastRun += dt;
    if (timer.useDelay) {
        timer.accumulated += dt;
        if (timer.accumulated + kTimeEpsilon < timer.delay) return;
        timer.accumulated -= timer.delay;
        timer.useDelay = false;
        // An interval of 0 must not reach the loop below, where subtracting 0 would never end it.
        if (!fireTimer(timer) || timer.interval <= 0) return;
    } else if (timer.interval <= 0) {
        fireTimer(timer);
        return;
    } else {
        timer.accumulated += dt;
    }
    while (timer.accumulated + kTimeEpsilon >= timer.interval) {
        // Subtracting, rather than resetting to 0, keeps the overshoot. A run let through early by
        // the epsilon leaves a tiny negative value, which the next interval makes up for.
        timer.accumulated -= timer.interval;
        if (!fireTimer(timer)) return;
    }
}

void Scheduler::update(float dt) {
    if (_updating) {
        logAt(LogLevel::Error, "Scheduler: update called from inside an update; ignored");
        return;
    }
    _updating = true;
    ++_frame;
    // A negative product becomes 0, so time never runs backwards for the entries.
    const double step = std::max(0.0, static_cast<double>(dt) * _timeScale);

    // Entries made during this update go to _updatesToAdd or carry startFrame == _frame, so the
    // vectors iterated here only grow at the end and keep their indices.
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry* entry = _updates[i].get();
        if (entry->removed || entry->paused) continue;
        std::shared_ptr<SchedulerCallback> callback = entry->callback;
        (*callback)(static_cast<float>(step));
    }
    // Taken after the per-frame updates, so timers they added are within the count and only
    // startFrame holds them back.
    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        TimerEntry* timer = _timers[i].get();
        if (timer->removed || timer->paused || timer->startFrame == _frame) continue;
        runTimer(*timer, step);
    }

    _updating = false;
    if (!_updatesToAdd.empty()) {
        // Entries unscheduled while they waited are inserted as well; the compact below drops
        // them.
        for (auto& entry : _updatesToAdd) insertUpdate(std::move(entry));
        _updatesToAdd.clear();
    }
    if (_needsCompaction) compact();
}

void Scheduler::compact() {
    _needsCompaction = false;
    // Removed entries are moved out first and destroyed last: their callbacks may hold the last
    // reference to a node whose destructor unschedules again.
    std::vector<std::unique_ptr<TimerEntry>> deadTimers;
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    // A stable partition keeps the survivors in order, which insertUpdate relies on for _updates
    // and which gives timers their running order.
    auto splitTimers = std::stable_partition(_timers.begin(), _timers.end(),
                                             [](const std::unique_ptr<TimerEntry>& t) { return !t->removed; });
    for (auto it = splitTimers; it != _timers.end(); ++it) deadTimers.push_back(std::move(*it));
    _timers.erase(splitTimers, _timers.end());
    for (auto* list : {&_updates, &_updatesToAdd}) {
        auto split = std::stable_partition(list->begin(), list->end(),
                                           [](const std::unique_ptr<UpdateEntry>& u) { return !u->removed; });
        for (auto it = split; it != list->end(); ++it) deadUpdates.push_back(std::move(*it));
        list->erase(split, list->end());
    }
}

// Also drops queued main-thread functions, but keeps the wake handler. Callbacks that unschedule
// as they are destroyed find empty lists.
void Scheduler::removeEverything() {
    auto timers = std::move(_timers);
    auto updates = std::move(_updates);
    auto added = std::move(_updatesToAdd);
    _timers.clear();
    _updates.clear();
    _updatesToAdd.clear();
    _needsCompaction = false;
    removeAllFunctionsToBePerformedInMainThread();
    // timers, updates and added die here, after the members are consistent again.
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    // An empty function is dropped here, since calling it during the drain would throw.
    if (!function) return;
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.push_back(std::move(function));
        // Copied so that the call happens without the lock: the handler may then queue or set a
        // handler itself without locking the mutex twice.
        wake = _wakeHandler;
    }
    if (wake) wake();
}

void Scheduler::setWakeHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _wakeHandler = std::move(handler);
}

double Scheduler::getTimeToNextTimer() const {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (!_queue.empty()) return 0.0;
    }
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double next = kNever;
    for (const auto& timer : _timers) {
        if (timer->removed || timer->paused) continue;
        double left = 0;
        if (timer->useDelay) left = timer->delay - timer->accumulated;
        else if (timer->interval > 0) left = timer->interval - timer->accumulated;
        next = std::min(next, std::max(0.0, left));
    }
    if (next == kNever || next == 0.0) return next;
    // Turns scheduled seconds into the seconds passed to update: 3 s left at scale 2 are reached
    // after 1.5 s.
    return _timeScale > 0 ? next / _timeScale : kNever;
}

void Scheduler::runFunctionsToBePerformedInMainThread() {
    if (_drainingQueue) return;  // called from a queued function: the rest waits for the next frame
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_queue.empty()) return;
        // _draining is empty here, so the swap leaves an empty queue for new arrivals. The lock is
        // released before the functions run, which lets them queue more.
        _draining.swap(_queue);
    }
    _drainingQueue = true;
    for (auto& function : _draining) function();
    _draining.clear();
    _drainingQueue = false;
}

void Scheduler::removeAllFunctionsToBePerformedInMainThread() {
    // Destroyed after the lock is released, as captured objects may queue functions when they die.
    // Functions already taken for draining are not affected.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        dropped.swap(_queue);
    }
}

}  // namespace engine
