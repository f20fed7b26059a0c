/*
 * Polls the host for its store-front codes and runs the start hook once, when they are reported or
 * the wait is over. All progress sits in one static state object, whose address is also the
 * scheduler target, so scheduling and unscheduling must use the same object and key. The hook has
 * to be set before scheduleShelfStart().
 */
#include "app/ShelfStart.h"

#include "app/host/HostCalls.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {

constexpr const char* kPollKey = "ShelfStartPoll";

struct ShelfStartState {
    ShelfStartHook hook;
    bool scheduled = false;
    bool ran = false;
    float waited = 0;
};

ShelfStartState& state() {
    static ShelfStartState s;
    return s;
}

void poll(float dt) {
    ShelfStartState& s = state();
    StoreFrontCodes codes = getStoreFrontCodes();
    s.waited += dt;
    if (!codes.reported && s.waited < kShelfStartWaitSeconds) return;
    // The timer repeats forever, so it is taken off before the hook runs; otherwise the hook would
    // run again at the next poll.
    engine::Director::getInstance()->getScheduler()->unschedule(kPollKey, &s);
    if (!codes.reported) engine::log("Shelf start: the store reported no store front, using the last known codes");
    s.ran = true;
    if (s.hook) s.hook(codes);
}

}  // namespace

void setShelfStartHook(ShelfStartHook hook) { state().hook = std::move(hook); }

void scheduleShelfStart() {
    ShelfStartState& s = state();
    // Without a hook the scheduled flag stays false, so a later call can still start the polling
    // once a hook is set.
    if (s.scheduled || !s.hook) return;
    s.scheduled = true;
    engine::Director::getInstance()->getScheduler()->schedule(poll, &s, kShelfStartPollSeconds,
                                                              engine::Scheduler::kRepeatForever, 0.0f, false, kPollKey);
}

bool hasShelfStartRun() { return state().ran; }

void resetShelfStartForTests() {
    // The state object keeps its address after the reset, so a timer left running would go on
    // polling into the fresh state.
    engine::Director::getInstance()->getScheduler()->unschedule(kPollKey, &state());
    state() = ShelfStartState{};
}
