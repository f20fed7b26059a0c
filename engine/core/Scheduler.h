#pragma once
// The scheduler: per-frame updates and keyed timed callbacks, both tied to a target pointer, plus the
// run-on-main-thread queue that workers use to hand results to the main thread.
//
// Time is whatever Director::mainLoop passes (seconds); nothing here reads a clock. Main thread only,
// except performFunctionInMainThread, which any thread may call.
//
// Keyed entries (`schedule`): the first run comes `delay` seconds after scheduling (or `interval`
// seconds when delay is 0), then one run every `interval` seconds (every frame for interval 0), for
// 1 + `repeat` runs in all (`kRepeatForever`: without end). So interval 1.5, repeat 1, delay 1.5 runs
// 1.5 s and 3.0 s after scheduling, then the entry is gone. An entry scheduled during an update starts
// counting with the next update. The float passed to a callback is the time since its previous run
// (or since it was scheduled); when one long frame makes several runs due, they all run, the first
// gets the elapsed time and the others 0, so the sum stays the real time.
//
// Per-frame updates (`scheduleUpdate`) run before keyed entries, lower priority first, equal
// priorities in the order they were scheduled.
//
// Unscheduling anything (the running entry included) from inside a callback is safe: removed entries
// stop running at once and are freed after the update. The scheduler does not own its targets; a
// target must unschedule itself before it dies (Node does so in cleanup and in its destructor).
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

using SchedulerCallback = std::function<void(float)>;

class Scheduler : public Ref {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    // Updates at this priority (the ActionManager) run first and survive unscheduleAll().
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // Keyed entries. Scheduling a key the target already has replaces that entry's callback and
    // timing (it starts again from now; its paused state stays) and keeps one entry. A negative
    // interval or delay counts as 0.
    void schedule(SchedulerCallback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerCallback callback, void* target, float interval, bool paused,
                  const std::string& key);  // repeat forever, no delay
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame updates: one per target; scheduling again replaces it (new priority and callback).
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerCallback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    void unscheduleAllForTarget(void* target);  // keyed entries and the update of the target
    void unscheduleAll();                       // everything except system-priority updates

    // Pausing is per entry: pauseTarget pauses every entry the target has now; an entry scheduled
    // later takes its own `paused` argument. isTargetPaused: the target has entries and they are paused.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales every dt given to update (1 = real time; 0 freezes scheduled time).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Runs one frame: per-frame updates by priority, then the keyed entries.
    void update(float dt);

    // Thread-safe: queues `function` for the main thread. The director drains the queue at the start of
    // every frame; functions queued while it drains wait for the next frame.
    void performFunctionInMainThread(std::function<void()> function);
    void runFunctionsToBePerformedInMainThread();
    // Called (on the queuing thread, outside the lock) after each performFunctionInMainThread, so a
    // host that sleeps between frames wakes up; it must be safe from any thread. Set it before workers
    // start; null removes it.
    void setWakeHandler(std::function<void()> handler);

    // Seconds of scheduler time (before the time scale) until the next keyed entry is due: 0 when one
    // runs every frame or functions wait in the main-thread queue, infinity when none is scheduled
    // or time is frozen. Per-frame updates do not count: they run in whatever frame comes.
    double getTimeToNextTimer() const;
    void removeAllFunctionsToBePerformedInMainThread();

    // Removes every entry, the system updates included (the director's teardown).
    void removeEverything();

private:
    struct UpdateEntry;
    struct TimerEntry;

    TimerEntry* findTimer(const std::string& key, void* target) const;
    UpdateEntry* findUpdate(void* target) const;
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void runTimer(TimerEntry& timer, double dt);
    bool fireTimer(TimerEntry& timer);  // false when the timer ended or was removed
    void compact();

    std::vector<std::unique_ptr<UpdateEntry>> _updates;     // sorted by priority, then arrival
    std::vector<std::unique_ptr<UpdateEntry>> _updatesToAdd;  // scheduled during an update
    std::vector<std::unique_ptr<TimerEntry>> _timers;        // in scheduling order
    uint64_t _arrival = 0;
    uint64_t _frame = 0;      // counts updates; entries made during frame N start in N + 1
    bool _updating = false;
    bool _needsCompaction = false;
    float _timeScale = 1.0f;

    mutable std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _draining;
    bool _drainingQueue = false;
    std::function<void()> _wakeHandler;  // guarded by _queueMutex (copied out before the call)
};

}  // namespace engine
